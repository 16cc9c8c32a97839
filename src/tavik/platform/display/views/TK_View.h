#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "runtime/DisplayObject.h"
#include "runtime/EventDispatcher.h"
#include "tavik/platform/tweener/TweenTarget.h"
#include "tavik/platform/utils/global/getClassName.h"

namespace runtime {
class GpuDisplayObject;
class GpuStage;
class Stage;
}  // namespace runtime

namespace tavik {

class TK_View;
class TK_ViewContainer;
class TK_ViewColorMatrix;

// The owner's end of a view made directly (not through a pool): disposes it when it is still
// live and frees it, unless its dispose() filed it in a pool, which then keeps it.
struct ViewDisposer {
  void operator()(TK_View* view) const;
};
template <class T>
using ViewPtr = std::unique_ptr<T, ViewDisposer>;

// Every visible thing of the engine and the game. A view wraps exactly one back-end display
// object (bitmap mode: an object of the runtime display list, `bmdView`; GPU mode: an object of
// the GPU display layer, `gpuView`), forwards its transform and display properties to it, and
// follows the pooling protocol: pooled classes are made by a static create(), re-initialised by
// the constructor() hook, and go back to their free list on dispose(). Pooled views are never
// deleted; a view made directly belongs to the ViewPtr that construct() returns, which disposes
// and frees it. Once disposed (no back end), every forwarder is safe: reads give 0, false, an
// empty rectangle or the origin, and writes are ignored. Lengths in px, angles in degrees unless
// named radians. Main thread only.
class TK_View : public runtime::EventDispatcher, public TweenTarget {
 public:
  static constexpr double RADIANS_TO_DEGREE_PI = 57.29577951308232;
  static constexpr double DEGREE_TO_RADIANS_PI = 0.017453292519943295;

  // Chooses the back end for the whole run (false: the display list, true: the GPU layer); set
  // once, before the first view is made. Every operation reads it when it runs.
  static bool gpuMode;

  ~TK_View() override;

  virtual void dispose();
  virtual std::string toString() const;

  virtual void updatePivotPoint() {}
  virtual void setScale(double sx, double sy);
  // The back-end object's bounds in `target`'s back end's space (null: its own space).
  runtime::Rectangle getBounds(const TK_View* target) const;
  runtime::Point globalToLocal(runtime::Point p) const;
  runtime::Point globalToLocalXY(double x, double y) const { return globalToLocal({x, y}); }
  runtime::Point localToGlobal(runtime::Point p) const;
  runtime::Point localToGlobalXY(double x, double y) const { return localToGlobal({x, y}); }

  // "enterFrame" listeners on the global stage (TK_GlobalConstants::STAGE), not on the view.
  void addEnterFrame(const runtime::EventListener& callback);
  void removeEnterFrame(const runtime::EventListener& callback);
  // Listeners on the back-end object ("addedToStage", "removedFromStage").
  virtual void addEventCallback(const std::string& type, const runtime::EventListener& callback);
  virtual void removeEventCallback(const std::string& type, const runtime::EventListener& callback);

  virtual bool setPosition(double x, double y);
  virtual void setColorMatrixFilter(int brightness = 0, int contrast = 0, int saturation = 0, int hue = 0);
  // The colour filter record; null removes the filter.
  virtual void setColorMatrixFilter(const std::shared_ptr<TK_ViewColorMatrix>& filter);
  // Leaves the parent (when there is one); with `dispose` also disposes the view.
  virtual void removeFromParent(bool dispose = false);
  runtime::Point globalPosition() const;

  virtual double scale() const;
  virtual void setScale(double v);
  bool visible() const;
  void setVisible(bool v);
  virtual double width() const;
  virtual void setWidth(double v);
  virtual double height() const;
  virtual void setHeight(double v);
  double x() const;
  void setX(double v);
  double y() const;
  void setY(double v);
  double scaleX() const;
  void setScaleX(double v);
  double scaleY() const;
  void setScaleY(double v);
  double alpha() const;
  void setAlpha(double v);
  // Bitmap mode: shears put in front of the current transform, so writes add up. GPU mode: the
  // object's skew, in degrees here and radians there.
  double skewX() const;
  void setSkewX(double degrees);
  double skewY() const;
  void setSkewY(double degrees);
  double rotationInRadians() const;
  void setRotationInRadians(double v);
  double rotation() const;
  void setRotation(double degrees);
  std::uint32_t childIndex() const;
  void setChildIndex(std::uint32_t index);
  // The active mode's back-end object exists.
  bool hasView() const { return gpuMode ? gpuView != nullptr : bmdView != nullptr; }
  virtual runtime::Stage* bmdStage() const;
  // The GPU layer's stage when it is the root of the back end's tree, else null.
  virtual runtime::GpuStage* gpuStage() const;

  TK_ViewContainer* parent() const { return parent_; }

  // Tween target: the view's transform and display properties by name.
  bool hasTweenProperty(std::string_view name) const override;
  double getTweenProperty(std::string_view name) const override;
  void setTweenProperty(std::string_view name, double value) override;
  bool isBooleanTweenProperty(std::string_view name) const override;
  void setTweenVisible(bool v) override { setVisible(v); }
  void removeTweenTargetFromParent() override { removeFromParent(false); }
  std::optional<runtime::ColorTransform> tweenColorTransform() const override;
  void setTweenColorTransform(const runtime::ColorTransform& ct) override;
  std::string tweenTargetName() const override { return toString(); }

  // engine-internal
  std::shared_ptr<runtime::DisplayObject> bmdView;
  std::shared_ptr<runtime::GpuDisplayObject> gpuView;
  TK_ViewContainer* parent_ = nullptr;
  bool disposed = false;
  // True when the view is exactly class T (not a subclass).
  template <class T>
  bool isNotExtended() const {
    return getClassName(*this) == getClassName<T>();
  }
  // "Use <shortName>.create() method to create instance." Plain pooled classes keep their
  // constructors protected, so the refusal is mostly at compile time; classes that can only
  // check at run time raise this.
  [[noreturn]] static void constructorError(std::string_view shortName);
  // Makes a view class that is constructed directly (not through a pool) and runs its
  // constructor() hook once the whole object exists. The caller owns it.
  template <class T, class... Args>
  static ViewPtr<T> construct(Args&&... args) {
    ViewPtr<T> v(new T(std::forward<Args>(args)...));
    v->runConstructorHook();
    return v;
  }
  void runConstructorHook() { constructor(); }

 protected:
  TK_View();
  // Re-initialises the view (sets `disposed` false); derived classes make their back end here.
  virtual void constructor();

 private:
  std::shared_ptr<TK_ViewColorMatrix> colorFilter_;
};

}  // namespace tavik
