/*
 * Holds the placement state shared by the objects of the display tree and turns it into matrices.
 * Setters that affect geometry only mark the cached local matrix as stale; transformationMatrix
 * rebuilds it on the next read, and getTransformationMatrix multiplies these local matrices up the
 * parent chain to carry points and bounds between spaces. Combined matrices are not cached, so
 * moving a parent needs no notice to its children.
 */
#include "runtime/gpu/GpuDisplayObject.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "runtime/gpu/GpuColorMatrixFilter.h"
#include "runtime/gpu/GpuDisplayObjectContainer.h"
#include "runtime/gpu/GpuStage.h"

namespace runtime {
namespace {

double normaliseRadians(double a) {
  if (!std::isfinite(a)) return 0;
  // fmod leaves a value strictly between -2 pi and 2 pi, so one correction is enough: 3 pi / 2
  // becomes -pi / 2.
  a = std::fmod(a, 2 * M_PI);
  if (a < -M_PI) a += 2 * M_PI;
  if (a > M_PI) a -= 2 * M_PI;
  return a;
}

}  // namespace

GpuDisplayObject::GpuDisplayObject() = default;
GpuDisplayObject::~GpuDisplayObject() = default;

void GpuDisplayObject::setX(double v) {
  x_ = v;
  changed();
}
void GpuDisplayObject::setY(double v) {
  y_ = v;
  changed();
}
void GpuDisplayObject::setPivotX(double v) {
  pivotX_ = v;
  changed();
}
void GpuDisplayObject::setPivotY(double v) {
  pivotY_ = v;
  changed();
}
void GpuDisplayObject::setScaleX(double v) {
  scaleX_ = v;
  changed();
}
void GpuDisplayObject::setScaleY(double v) {
  scaleY_ = v;
  changed();
}
void GpuDisplayObject::setSkewX(double radians) {
  skewX_ = normaliseRadians(radians);
  changed();
}
void GpuDisplayObject::setSkewY(double radians) {
  skewY_ = normaliseRadians(radians);
  changed();
}
void GpuDisplayObject::setRotation(double radians) {
  rotation_ = normaliseRadians(radians);
  changed();
}

// NaN needs its own case because std::clamp would pass it through. Alpha is no part of the matrix,
// so the cache stays valid.
void GpuDisplayObject::setAlpha(double v) { alpha_ = std::isnan(v) ? 0 : std::clamp(v, 0.0, 1.0); }

const GpuDisplayObject* GpuDisplayObject::root() const {
  const GpuDisplayObject* o = this;
  while (o->parent_) o = o->parent_;
  return o;
}

GpuStage* GpuDisplayObject::stage() const {
  return dynamic_cast<GpuStage*>(const_cast<GpuDisplayObject*>(root()));
}

const Matrix& GpuDisplayObject::transformationMatrix() const {
  if (matrixDirty_) {
    matrixDirty_ = false;
    Matrix& m = matrix_;
    m.a = scaleX_ * std::cos(rotation_ + skewY_);
    m.b = scaleX_ * std::sin(rotation_ + skewY_);
    m.c = -scaleY_ * std::sin(rotation_ + skewX_);
    m.d = scaleY_ * std::cos(rotation_ + skewX_);
    // Chosen so that the pivot lands on (x, y): with x 100, pivotX 10, scaleX 2 and no turn or
    // skew, a is 2 and tx is 80, and local 10 maps to 20 + 80 = 100.
    m.tx = x_ - (m.a * pivotX_ + m.c * pivotY_);
    m.ty = y_ - (m.b * pivotX_ + m.d * pivotY_);
  }
  return matrix_;
}

Matrix GpuDisplayObject::getTransformationMatrix(const GpuDisplayObject* target) const {
  Matrix toRoot;
  for (const GpuDisplayObject* o = this; o; o = o->parent_) {
    // A target met on the way up ends the walk before its own matrix is applied; with a null
    // target the root's own matrix is included.
    if (o == target) return toRoot;
    toRoot.concat(o->transformationMatrix());
  }
  if (!target) return toRoot;
  // `target` is not above this object: go through the root's space.
  Matrix targetToRoot;
  for (const GpuDisplayObject* o = target; o; o = o->parent_) targetToRoot.concat(o->transformationMatrix());
  return toRoot.then(targetToRoot.inverted());
}

Point GpuDisplayObject::localToGlobal(Point p) const { return getTransformationMatrix(nullptr).transformPoint(p); }

Point GpuDisplayObject::globalToLocal(Point p) const {
  return getTransformationMatrix(nullptr).inverted().transformPoint(p);
}

GpuDisplayObject* GpuDisplayObject::hitTest(Point local) {
  if (!visible_ || !touchable_) return nullptr;
  Rectangle b = getBounds(this);
  return b.contains(local.x, local.y) ? this : nullptr;
}

double GpuDisplayObject::width() const { return getBounds(parent_).width; }
double GpuDisplayObject::height() const { return getBounds(parent_).height; }

void GpuDisplayObject::setWidth(double v) {
  double actual = width();
  if (!std::isfinite(v) || !(actual > 0)) return;
  setScaleX(scaleX_ * v / actual);
}

void GpuDisplayObject::setHeight(double v) {
  double actual = height();
  if (!std::isfinite(v) || !(actual > 0)) return;
  setScaleY(scaleY_ * v / actual);
}

void GpuDisplayObject::removeFromParent(bool dispose) {
  // The returned pointer is dropped here, so if the parent held the last reference this object is
  // gone after the call, and none of its members may be used from then on.
  if (parent_) parent_->removeChild(this, dispose);
  else if (dispose) this->dispose();
}

void GpuDisplayObject::dispose() {
  disposed_ = true;
  removeEventListeners();
  filter_.reset();
}

void GpuDisplayObject::dispatchBubbling(Event& event) {
  // The chain is fixed before the first listener runs; each object is held while it is called.
  std::vector<std::weak_ptr<GpuDisplayObject>> chain;
  for (GpuDisplayObject* o = this; o; o = o->parent_) chain.push_back(o->weak_from_this());
  for (const auto& weak : chain) {
    std::shared_ptr<GpuDisplayObject> o = weak.lock();
    if (!o) continue;
    o->dispatchEvent(event);
    if (event.isPropagationStopped()) break;
  }
}

}  // namespace runtime
