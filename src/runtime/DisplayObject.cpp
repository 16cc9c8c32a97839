/*
 * Keeps each object's local transform in two forms, a matrix and its scale, rotation and skew, and
 * answers questions of bounds, hits and coordinates from the matrix. Setters of a part rebuild the
 * matrix; setMatrix() derives the parts. Coordinate queries walk up the parents to the root, while
 * bounds and hit tests walk down through the children. Rarely used state (name, colour transform,
 * filters, mask links) sits in a block that is allocated on first need.
 */
#include "runtime/DisplayObject.h"

#include <bit>
#include <cmath>
#include <cstdint>

#include "runtime/DisplayObjectContainer.h"
#include "runtime/Stage.h"

namespace runtime {
namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr double kDegToRad = kPi / 180;

// Brings an angle into the range above -180 up to and including 180: 270 becomes -90, and -540
// leaves -180 after fmod and ends at 180. Infinite or NaN input becomes 0.
double normaliseDegrees(double d) {
  if (d > -180 && d <= 180) return d;  // already in range: fmod would give it back unchanged
  if (!std::isfinite(d)) return 0;
  d = std::fmod(d, 360.0);
  if (d > 180) d -= 360;
  if (d <= -180) d += 360;
  return d;
}

double normaliseRadians(double r) {
  r = std::fmod(r, 2 * kPi);
  if (r > kPi) r -= 2 * kPi;
  if (r <= -kPi) r += 2 * kPi;
  return r;
}

struct SinCos {
  double sin, cos;
};

// Views turned together (and a matrix's two axes without skew) ask for the same angle in a row:
// the last answer is kept, keyed by the angle's bits.
SinCos sinCos(double r) {
  // The starting key and answer belong together (angle 0, sine 0, cosine 1), so a first call with
  // 0 is already right.
  thread_local std::uint64_t lastBits = std::bit_cast<std::uint64_t>(0.0);
  thread_local SinCos last{0.0, 1.0};
  const auto bits = std::bit_cast<std::uint64_t>(r);
  if (bits != lastBits) {
    last = {std::sin(r), std::cos(r)};
    lastBits = bits;
  }
  return last;
}

const std::string& emptyString() {
  static const std::string s;
  return s;
}
}  // namespace

DisplayObject::DisplayObject() = default;

DisplayObject::~DisplayObject() {
  if (extras_) {
    // The mask may live on through other holders, and its maskOwner is a bare pointer. Clearing it
    // avoids a dangling link and lets the former mask count as an ordinary object again.
    if (extras_->mask) extras_->mask->extras().maskOwner = nullptr;
    if (extras_->maskOwner && extras_->maskOwner->extras_) extras_->maskOwner->extras_->mask = nullptr;
  }
}

DisplayObject::Extras& DisplayObject::extras() {
  if (!extras_) extras_ = std::make_unique<Extras>();
  return *extras_;
}

// Rebuilds the four linear terms and leaves tx and ty alone. Scale (2, 1) at 90 degrees gives a =
// 0, b = 2, c = -1, d = 0, apart from rounding. The y axis turns by rotation plus skew, so a skew
// found by setMatrix() survives later changes of scale or rotation.
void DisplayObject::updateMatrix() {
  matrixFromParts_ = true;
  const double r = rotation_ * kDegToRad;
  const SinCos turn = sinCos(r);
  const SinCos axisY = sinCos(r + skew_);
  matrix_.a = scaleX_ * turn.cos;
  matrix_.b = scaleX_ * turn.sin;
  matrix_.c = -scaleY_ * axisY.sin;
  matrix_.d = scaleY_ * axisY.cos;
}

void DisplayObject::setScaleX(double v) {
  scaleX_ = v;
  updateMatrix();
}

void DisplayObject::setScaleY(double v) {
  scaleY_ = v;
  updateMatrix();
}

void DisplayObject::setRotation(double degrees) {
  const double rotation = normaliseDegrees(degrees);
  // The same turn (to the bit) over a matrix made from its parts would make the same matrix.
  if (matrixFromParts_ && std::bit_cast<std::uint64_t>(rotation) == std::bit_cast<std::uint64_t>(rotation_)) return;
  rotation_ = rotation;
  updateMatrix();
}

void DisplayObject::setMatrix(const Matrix& m) {
  matrix_ = m;
  // The parts derived below may not reproduce this matrix to the bit, so the next setRotation()
  // must rebuild even for an equal angle.
  matrixFromParts_ = false;
  scaleX_ = std::sqrt(m.a * m.a + m.b * m.b);
  scaleY_ = std::sqrt(m.c * m.c + m.d * m.d);
  double rot = scaleX_ > 0 ? std::atan2(m.b, m.a) : 0;
  // An axis of length 0 has no direction; taking the rotation instead makes the skew 0.
  double skewXAxis = scaleY_ > 0 ? std::atan2(-m.c, m.d) : rot;
  double skew = skewXAxis - rot;
  // A mirrored matrix is expressed as a negative scaleY, with the half turn taken out of the skew.
  // For a = 1, d = -1 and b = c = 0, scaleY becomes -1, and the skew comes to a whole turn, which
  // normalises to 0.
  if (m.determinant() < 0) {
    scaleY_ = -scaleY_;
    skew -= kPi;
  }
  skew_ = normaliseRadians(skew);
  // Drops rounding residue, so that an unskewed matrix uses one and the same angle for both axes.
  if (std::fabs(skew_) < 1e-12) skew_ = 0;
  rotation_ = normaliseDegrees(rot / kDegToRad);
}

Matrix DisplayObject::concatenatedMatrix() const {
  // Starts with the object's own matrix and applies the parents outwards; the root's own matrix is
  // included.
  Matrix m = matrix_;
  for (const DisplayObject* p = parent_; p; p = p->parent_) m.concat(p->matrix_);
  return m;
}

const std::string& DisplayObject::name() const { return extras_ ? extras_->name : emptyString(); }
void DisplayObject::setName(const std::string& n) { extras().name = n; }

ColorTransform DisplayObject::colorTransform() const {
  ColorTransform ct = extras_ ? extras_->colorTransform : ColorTransform{};
  ct.alphaMultiplier = alpha_;
  return ct;
}

void DisplayObject::setColorTransform(const ColorTransform& ct) {
  alpha_ = ct.alphaMultiplier;
  ColorTransform rest = ct;
  rest.alphaMultiplier = 1;
  // With no extras an identity is already what colorTransform() reports. With extras it must still
  // be stored, to replace an earlier transform.
  if (rest.isIdentity() && !extras_) return;
  extras().colorTransform = rest;
}

const std::vector<ColorMatrixFilter>& DisplayObject::filters() const {
  static const std::vector<ColorMatrixFilter> none;
  return extras_ ? extras_->filters : none;
}

void DisplayObject::setFilters(std::vector<ColorMatrixFilter> filters) {
  if (filters.empty() && !extras_) return;
  extras().filters = std::move(filters);
}

const std::shared_ptr<DisplayObject>& DisplayObject::mask() const {
  static const std::shared_ptr<DisplayObject> none;
  return extras_ ? extras_->mask : none;
}

void DisplayObject::setMask(std::shared_ptr<DisplayObject> m) {
  if (m.get() == this) return;
  if (!m && !extras_) return;
  Extras& ex = extras();
  if (ex.mask == m) return;
  if (ex.mask) ex.mask->extras().maskOwner = nullptr;
  if (m) {
    // A mask serves one object at a time.
    Extras& mex = m->extras();
    // Takes the mask away from its former owner. The parameter m holds it meanwhile, so dropping
    // that owner's reference cannot destroy it.
    if (mex.maskOwner && mex.maskOwner->extras_) mex.maskOwner->extras_->mask = nullptr;
    mex.maskOwner = this;
  }
  ex.mask = std::move(m);
}

const DisplayObject* DisplayObject::root() const {
  const DisplayObject* r = this;
  while (r->parent_) r = r->parent_;
  return r;
}

bool DisplayObject::contentBounds(bool, Rectangle&) const { return false; }
bool DisplayObject::hitContent(double, double) const { return false; }
void DisplayObject::drawContent(RenderContext&, const Matrix&, double) const {}
bool DisplayObject::drawCached(RenderContext&, const Matrix&, double) const { return false; }

// Writes acc only when it returns true. Each child's matrix is combined with m before its box is
// taken, so a turned child is measured directly in the target space and not as a box around a box.
bool DisplayObject::accumulateBounds(const Matrix& m, bool strokes, bool visibleOnly, Rectangle& acc) const {
  bool any = false;
  Rectangle own;
  if (contentBounds(strokes, own)) {
    Rectangle r = m.transformRect(own);
    acc = any ? acc.united(r) : r;
    any = true;
  }
  if (isContainer()) {
    for (const auto& child : static_cast<const DisplayObjectContainer*>(this)->children()) {
      if (visibleOnly && (!child->visible_ || child->isMask())) continue;
      Rectangle cr;
      if (child->accumulateBounds(child->matrix_.then(m), strokes, visibleOnly, cr)) {
        if (!any) {
          acc = cr;
          any = true;
        } else {
          // united() ignores empty rectangles; keep lines and points of zero size too.
          double l = std::min(acc.x, cr.x), t = std::min(acc.y, cr.y);
          double r = std::max(acc.right(), cr.right()), b = std::max(acc.bottom(), cr.bottom());
          acc = {l, t, r - l, b - t};
        }
      }
    }
  }
  return any;
}

Rectangle DisplayObject::boundsIn(const DisplayObject* target, bool strokes) const {
  Matrix m;
  if (target && target != this) {
    m = concatenatedMatrix();
    // Goes up to the root and back down into the target, which is meaningful only when both are in
    // the same tree.
    m.concat(target->concatenatedMatrix().inverted());
  }
  Rectangle r;
  if (accumulateBounds(m, strokes, false, r)) return r;
  Point o = m.transformPoint({0, 0});
  return {o.x, o.y, 0, 0};
}

Rectangle DisplayObject::getBounds(const DisplayObject* target) const { return boundsIn(target, true); }
Rectangle DisplayObject::getRect(const DisplayObject* target) const { return boundsIn(target, false); }

// Measuring through the local matrix alone gives the size in the parent's space.
double DisplayObject::width() const {
  Rectangle r;
  return accumulateBounds(matrix_, true, false, r) ? r.width : 0;
}

double DisplayObject::height() const {
  Rectangle r;
  return accumulateBounds(matrix_, true, false, r) ? r.height : 0;
}

// The parent-space width of the local box is |a| * w + |c| * h: solved for the scale that
// gives the asked size, the other axis unchanged.
void DisplayObject::setWidth(double v) {
  if (!std::isfinite(v)) return;
  Rectangle local;
  if (!accumulateBounds(Matrix{}, true, false, local) || local.width <= 0) return;
  // Uses the cosine and not matrix_.a, which is 0 at scaleX 0 and would leave no way back. A local
  // box 100 wide and unrotated gives along = 100, across = 0, so a width of 200 sets scaleX to 2.
  // At 90 degrees along is practically 0 and nothing changes, nor does it when the height's share
  // alone exceeds v. A mirrored object stays mirrored.
  double along = std::fabs(std::cos(rotation_ * kDegToRad)) * local.width;
  double across = std::fabs(matrix_.c) * local.height;
  if (along > 1e-12 && v - across >= 0) setScaleX(std::copysign((v - across) / along, scaleX_ == 0 ? 1 : scaleX_));
}

void DisplayObject::setHeight(double v) {
  if (!std::isfinite(v)) return;
  Rectangle local;
  if (!accumulateBounds(Matrix{}, true, false, local) || local.height <= 0) return;
  // The y axis is turned by the skew as well as by the rotation.
  double along = std::fabs(std::cos(rotation_ * kDegToRad + skew_)) * local.height;
  double across = std::fabs(matrix_.b) * local.width;
  if (along > 1e-12 && v - across >= 0) setScaleY(std::copysign((v - across) / along, scaleY_ == 0 ? 1 : scaleY_));
}

Point DisplayObject::localToGlobal(Point p) const { return concatenatedMatrix().transformPoint(p); }
Point DisplayObject::globalToLocal(Point p) const { return concatenatedMatrix().inverted().transformPoint(p); }

bool DisplayObject::insideMask(Point local) const {
  if (!extras_ || !extras_->mask) return true;
  const DisplayObject& mk = *extras_->mask;
  Point rootPoint = localToGlobal(local);
  // A mask outside any display list is placed in the masked object's parent space.
  Matrix mm = mk.concatenatedMatrix();
  if (!mk.parent_ && parent_) mm.concat(parent_->concatenatedMatrix());
  Point mp = mm.inverted().transformPoint(rootPoint);
  // Tests the mask's shape without looking at its own visible flag; only its descendants' flags
  // count.
  return mk.hitShapeLocal(mp);
}

// The object's own mask is checked first, since it cuts off content and children alike. Children
// get the point in their own space, and those whose matrix is not drawable are passed over before
// it is inverted.
bool DisplayObject::hitShapeLocal(Point p) const {
  if (!insideMask(p)) return false;
  if (hitContent(p.x, p.y)) return true;
  if (!isContainer()) return false;
  const auto& kids = static_cast<const DisplayObjectContainer*>(this)->children();
  for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
    const DisplayObject& c = **it;
    if (!c.visible_ || c.isMask() || !c.matrix_.drawable()) continue;
    if (c.hitShapeLocal(c.matrix_.inverted().transformPoint(p))) return true;
  }
  return false;
}

bool DisplayObject::hitTestPoint(double x, double y, bool shapeFlag) const {
  // The plain test uses the bounding box alone, so hidden objects and masked-out areas count as
  // well.
  if (!shapeFlag) return getBounds(root()).contains(x, y);
  // Only this object and its descendants are checked for visibility; a hidden ancestor does not
  // prevent a hit.
  if (!visible_) return false;
  Matrix m = concatenatedMatrix();
  if (!m.drawable()) return false;
  return hitShapeLocal(m.inverted().transformPoint({x, y}));
}

double DisplayObject::mouseX() const { return globalToLocal(Stage::pointerPosition(stage_)).x; }
double DisplayObject::mouseY() const { return globalToLocal(Stage::pointerPosition(stage_)).y; }

// Sets the pointer through the whole subtree, so that stage() agrees at every depth; null clears
// it.
void DisplayObject::setStageDeep(Stage* s) {
  stage_ = s;
  if (isContainer())
    for (const auto& c : static_cast<DisplayObjectContainer*>(this)->children()) c->setStageDeep(s);
}

}  // namespace runtime
