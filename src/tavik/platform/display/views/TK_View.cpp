/*
 * Carries a view's transform, filter and tween calls to the back-end object that the mode flag
 * selects, converting angle units where the two back ends differ. Plain properties go through the
 * helpers read and write, which keep the mode test and the missing-object test in one place; skew,
 * rotation, bounds and filters branch by hand. Tween calls look a name up in a shared table whose
 * entries use the same public getters and setters. Disposal leaves the parent first and then drops
 * the back-end object, after which calls give neutral results until a new one is made.
 */
#include "tavik/platform/display/views/TK_View.h"

#include <cmath>

#include "runtime/DisplayObjectContainer.h"
#include "runtime/Errors.h"
#include "runtime/Log.h"
#include "runtime/ProcessState.h"
#include "runtime/Stage.h"
#include "runtime/gpu/GpuColorMatrixFilter.h"
#include "runtime/gpu/GpuDisplayObjectContainer.h"
#include "runtime/gpu/GpuStage.h"
#include "tavik/platform/constatns/TK_GlobalConstants.h"
#include "tavik/platform/display/views/TK_ViewColorMatrix.h"
#include "tavik/platform/display/views/TK_ViewContainer.h"
#include "tavik/platform/tweener/TweenProperties.h"

namespace tavik {

bool TK_View::gpuMode = false;

namespace {
// The variable is there for its initialiser, which registers the reset during static
// initialisation; nothing reads it, hence maybe_unused.
[[maybe_unused]] const bool resetRegistered =
    runtime::ProcessState::addReset(runtime::ProcessState::Layer::Engine, [] { TK_View::gpuMode = false; });
}  // namespace

void ViewDisposer::operator()(TK_View* view) const {
  if (!view) return;
  if (!view->disposed) view->dispose();
  // The cast crosses to the view's Recyclable side and gives null for a class without one, which
  // is then deleted. It has to follow dispose(), which is what files the view; deleting a filed
  // view would leave a dangling pointer in the free list.
  if (auto* life = dynamic_cast<const runtime::Recyclable*>(view); life && life->inFreeList()) return;
  delete view;
}

TK_View::TK_View() = default;

TK_View::~TK_View() = default;

// A recycled view arrives here with the flag still true from its last dispose(). An override that
// skips this base call leaves the next dispose() to log and return without releasing anything.
void TK_View::constructor() { disposed = false; }

void TK_View::constructorError(std::string_view shortName) {
  throw runtime::Error("Use " + std::string(shortName) + ".create() method to create instance.");
}

std::string TK_View::toString() const { return "[object " + getClassName(*this) + "]"; }

void TK_View::dispose() {
  if (disposed) {
    runtime::trace("try to dispose disposed object: " + toString());
    return;
  }
  // Runs while the back end still exists and `disposed` is still false. A parent that is itself
  // disposed is not called.
  if (parent_ && !parent_->disposed) parent_->removeView(this);
  if (gpuMode) {
    if (gpuView) {
      gpuView->setFilter(nullptr);
      // Detaches the object from the display tree if it still has a parent there; the reset after
      // it drops only this view's share of the ownership.
      if (auto* p = gpuView->parent()) p->removeChild(gpuView.get(), true);
      gpuView.reset();
    }
  } else if (bmdView) {
    bmdView->setFilters({});
    if (auto* p = bmdView->parent()) p->removeChild(bmdView.get());
    bmdView.reset();
  }
  colorFilter_.reset();
  // Cleared here too because the removal above is skipped for a disposed parent, and the pointer
  // would otherwise outlast it.
  parent_ = nullptr;
  disposed = true;
}

// The active back end (a display-list object, or a GPU-layer object in GPU mode) gets the call.
// A disposed view has none: reads give `none` (0, false, the origin, an empty rectangle) and
// writes are ignored.
namespace {
// `none` also fixes the result type, so callers pass 0.0 and not 0. Both branches are compiled, so
// the callable must be valid for both back-end classes; that is why the callers use generic
// lambdas.
template <class R, class F>
R read(const TK_View& v, R none, F&& f) {
  if (TK_View::gpuMode) return v.gpuView ? f(*v.gpuView) : none;
  return v.bmdView ? f(*v.bmdView) : none;
}

template <class F>
void write(TK_View& v, F&& f) {
  if (TK_View::gpuMode) {
    if (v.gpuView) f(*v.gpuView);
  } else if (v.bmdView) {
    f(*v.bmdView);
  }
}
}  // namespace

void TK_View::setScale(double sx, double sy) {
  write(*this, [&](auto& o) {
    o.setScaleX(sx);
    o.setScaleY(sy);
  });
}

runtime::Rectangle TK_View::getBounds(const TK_View* target) const {
  // For a null target the GPU object is handed itself, while the display list is handed null. A
  // disposed target has no back end, so null is passed on in either mode.
  if (gpuMode) return gpuView ? gpuView->getBounds(target ? target->gpuView.get() : gpuView.get()) : runtime::Rectangle{};
  return bmdView ? bmdView->getBounds(target ? target->bmdView.get() : nullptr) : runtime::Rectangle{};
}

runtime::Point TK_View::globalToLocal(runtime::Point p) const {
  return read(*this, runtime::Point{}, [&](const auto& o) { return o.globalToLocal(p); });
}

runtime::Point TK_View::localToGlobal(runtime::Point p) const {
  return read(*this, runtime::Point{}, [&](const auto& o) { return o.localToGlobal(p); });
}

void TK_View::addEnterFrame(const runtime::EventListener& callback) {
  // The listener sits on the stage, so the dispose() above does not take it off; whoever adds it
  // must remove it. Without a stage the call does nothing and is not remembered for later.
  if (auto* stage = TK_GlobalConstants::STAGE) stage->addEventListener(runtime::Event::ENTER_FRAME, callback);
}

void TK_View::removeEnterFrame(const runtime::EventListener& callback) {
  if (auto* stage = TK_GlobalConstants::STAGE) stage->removeEventListener(runtime::Event::ENTER_FRAME, callback);
}

void TK_View::addEventCallback(const std::string& type, const runtime::EventListener& callback) {
  // The listener belongs to the current back-end object, so it does not carry over to one made
  // later for the same view.
  write(*this, [&](auto& o) { o.addEventListener(type, callback); });
}

void TK_View::removeEventCallback(const std::string& type, const runtime::EventListener& callback) {
  write(*this, [&](auto& o) { o.removeEventListener(type, callback); });
}

bool TK_View::setPosition(double x, double y) {
  setX(x);
  setY(y);
  return true;
}

void TK_View::setColorMatrixFilter(int brightness, int contrast, int saturation, int hue) {
  // Goes through the virtual overload below, so an override of that one also sees filters given as
  // numbers.
  setColorMatrixFilter(std::make_shared<TK_ViewColorMatrix>(brightness, contrast, saturation, hue));
}

void TK_View::setColorMatrixFilter(const std::shared_ptr<TK_ViewColorMatrix>& filter) {
  // The view keeps a share of the record until it is replaced or the view is disposed. The record
  // must have been made in the current mode, because its constructor fills only that mode's
  // filter.
  colorFilter_ = filter;
  if (gpuMode) {
    if (gpuView) gpuView->setFilter(filter ? filter->gpuColorMatrix : nullptr);
    return;
  }
  if (!bmdView) return;
  if (filter) {
    bmdView->setFilters({filter->bmdColorMatrix});
  } else {
    bmdView->setFilters({});
  }
}

void TK_View::removeFromParent(bool dispose) {
  if (parent_) {
    // Once parent_ is null, the dispose() below skips its own removal, so the parent is asked only
    // once. The parameter hides the method's name, hence `this->`.
    parent_->removeView(this);
    parent_ = nullptr;
  }
  if (dispose) this->dispose();
}

runtime::Point TK_View::globalPosition() const { return localToGlobal({0, 0}); }

// Only the horizontal factor is reported: after setScale(2, 3) this gives 2.
double TK_View::scale() const { return scaleX(); }
void TK_View::setScale(double v) { setScale(v, v); }
bool TK_View::visible() const { return read(*this, false, [](const auto& o) { return o.visible(); }); }
void TK_View::setVisible(bool v) {
  write(*this, [&](auto& o) { o.setVisible(v); });
}
double TK_View::width() const { return read(*this, 0.0, [](const auto& o) { return o.width(); }); }
void TK_View::setWidth(double v) {
  write(*this, [&](auto& o) { o.setWidth(v); });
}
double TK_View::height() const { return read(*this, 0.0, [](const auto& o) { return o.height(); }); }
void TK_View::setHeight(double v) {
  write(*this, [&](auto& o) { o.setHeight(v); });
}
double TK_View::x() const { return read(*this, 0.0, [](const auto& o) { return o.x(); }); }
void TK_View::setX(double v) {
  write(*this, [&](auto& o) { o.setX(v); });
}
double TK_View::y() const { return read(*this, 0.0, [](const auto& o) { return o.y(); }); }
void TK_View::setY(double v) {
  write(*this, [&](auto& o) { o.setY(v); });
}
double TK_View::scaleX() const { return read(*this, 0.0, [](const auto& o) { return o.scaleX(); }); }
void TK_View::setScaleX(double v) {
  write(*this, [&](auto& o) { o.setScaleX(v); });
}
double TK_View::scaleY() const { return read(*this, 0.0, [](const auto& o) { return o.scaleY(); }); }
void TK_View::setScaleY(double v) {
  write(*this, [&](auto& o) { o.setScaleY(v); });
}
double TK_View::alpha() const { return read(*this, 0.0, [](const auto& o) { return o.alpha(); }); }
void TK_View::setAlpha(double v) {
  write(*this, [&](auto& o) { o.setAlpha(v); });
}

double TK_View::skewX() const {
  if (gpuMode) return gpuView ? gpuView->skewX() * RADIANS_TO_DEGREE_PI : 0;
  // Reads the matrix's shear term as if it were an angle in radians, matching how setSkewX writes
  // it; no arctangent is involved.
  return bmdView ? bmdView->matrix().c * 180 / M_PI : 0;
}

double TK_View::skewY() const {
  if (gpuMode) return gpuView ? gpuView->skewY() * RADIANS_TO_DEGREE_PI : 0;
  return bmdView ? bmdView->matrix().b * 180 / M_PI : 0;
}

void TK_View::setSkewX(double degrees) {
  if (gpuMode) {
    if (gpuView) gpuView->setSkewX(degrees * DEGREE_TO_RADIANS_PI);
    return;
  }
  if (!bmdView) return;
  runtime::Matrix shear{1, 0, degrees * M_PI / 180, 1, 0, 0};
  // The shear acts before the current matrix, so position is kept and c grows by a times the new
  // shear. From the identity, writing 10 twice gives c = 0.1745 and then 0.3491, which skewX()
  // reads as 20; writing 0 changes nothing.
  bmdView->setMatrix(shear.then(bmdView->matrix()));
}

void TK_View::setSkewY(double degrees) {
  if (gpuMode) {
    if (gpuView) gpuView->setSkewY(degrees * DEGREE_TO_RADIANS_PI);
    return;
  }
  if (!bmdView) return;
  runtime::Matrix shear{1, degrees * M_PI / 180, 0, 1, 0, 0};
  // Same scheme on the other axis: b grows by d times the shear, so an existing vertical scale of
  // 2 doubles the amount added.
  bmdView->setMatrix(shear.then(bmdView->matrix()));
}

double TK_View::rotationInRadians() const {
  if (gpuMode) return gpuView ? gpuView->rotation() : 0;
  return bmdView ? bmdView->rotation() * DEGREE_TO_RADIANS_PI : 0;
}

void TK_View::setRotationInRadians(double v) {
  if (gpuMode) {
    if (gpuView) gpuView->setRotation(v);
  } else if (bmdView) {
    // The display list keeps degrees and the GPU layer radians, so each rotation accessor converts
    // for one of them only: 90 degrees is stored as 90 here and as about 1.5708 there.
    bmdView->setRotation(v * RADIANS_TO_DEGREE_PI);
  }
}

double TK_View::rotation() const {
  if (gpuMode) return gpuView ? gpuView->rotation() * RADIANS_TO_DEGREE_PI : 0;
  return bmdView ? bmdView->rotation() : 0;
}

void TK_View::setRotation(double degrees) {
  if (gpuMode) {
    if (gpuView) gpuView->setRotation(degrees * DEGREE_TO_RADIANS_PI);
  } else if (bmdView) {
    bmdView->setRotation(degrees);
  }
}

std::uint32_t TK_View::childIndex() const {
  // 0 means either the first child or no parent or back end, so callers that care must check
  // parent() first.
  return parent_ && hasView() ? static_cast<std::uint32_t>(parent_->getChildIndex(const_cast<TK_View*>(this))) : 0;
}

void TK_View::setChildIndex(std::uint32_t index) {
  if (parent_ && hasView()) parent_->setChildIndex(this, index);
}

runtime::Stage* TK_View::bmdStage() const { return bmdView ? bmdView->stage() : nullptr; }

runtime::GpuStage* TK_View::gpuStage() const { return gpuView ? gpuView->stage() : nullptr; }

namespace {
const TweenProperties<TK_View>& viewProperties() {
  // Built on the first call and shared by all views. The entries call the view's own methods, so
  // overrides of virtual ones such as width or scale apply to tweens too. "visible" travels as 1
  // or 0 and is flagged boolean; on writing, 0.01 shows the view while 0 and NaN hide it, NaN
  // needing its own test because it compares unequal to 0.
  static const TweenProperties<TK_View> table{
      {"x", [](const TK_View& v) { return v.x(); }, [](TK_View& v, double d) { v.setX(d); }},
      {"y", [](const TK_View& v) { return v.y(); }, [](TK_View& v, double d) { v.setY(d); }},
      {"scaleX", [](const TK_View& v) { return v.scaleX(); }, [](TK_View& v, double d) { v.setScaleX(d); }},
      {"scaleY", [](const TK_View& v) { return v.scaleY(); }, [](TK_View& v, double d) { v.setScaleY(d); }},
      {"scale", [](const TK_View& v) { return v.scale(); }, [](TK_View& v, double d) { v.setScale(d); }},
      {"rotation", [](const TK_View& v) { return v.rotation(); }, [](TK_View& v, double d) { v.setRotation(d); }},
      {"rotationInRadians", [](const TK_View& v) { return v.rotationInRadians(); },
       [](TK_View& v, double d) { v.setRotationInRadians(d); }},
      {"alpha", [](const TK_View& v) { return v.alpha(); }, [](TK_View& v, double d) { v.setAlpha(d); }},
      {"width", [](const TK_View& v) { return v.width(); }, [](TK_View& v, double d) { v.setWidth(d); }},
      {"height", [](const TK_View& v) { return v.height(); }, [](TK_View& v, double d) { v.setHeight(d); }},
      {"visible", [](const TK_View& v) { return v.visible() ? 1.0 : 0.0; },
       [](TK_View& v, double d) { v.setVisible(d != 0 && !std::isnan(d)); }, true},
  };
  return table;
}
}  // namespace

bool TK_View::hasTweenProperty(std::string_view name) const { return hasView() && viewProperties().find(name); }

double TK_View::getTweenProperty(std::string_view name) const {
  const auto* p = viewProperties().find(name);
  // NaN marks an unknown name or a missing back end, since 0 would pass for a real value.
  return p && hasView() ? p->get(*this) : NAN;
}

void TK_View::setTweenProperty(std::string_view name, double value) {
  if (const auto* p = viewProperties().find(name); p && hasView()) p->set(*this, value);
}

bool TK_View::isBooleanTweenProperty(std::string_view name) const {
  // Depends on the name alone, so unlike hasTweenProperty it still answers for a disposed view.
  const auto* p = viewProperties().find(name);
  return p && p->boolean;
}

// The GPU layer has no colour transform: colour tweens are for the display list only.
std::optional<runtime::ColorTransform> TK_View::tweenColorTransform() const {
  if (gpuMode || !bmdView) return std::nullopt;
  return bmdView->colorTransform();
}

void TK_View::setTweenColorTransform(const runtime::ColorTransform& ct) {
  if (!gpuMode && bmdView) bmdView->setColorTransform(ct);
}

}  // namespace tavik
