#pragma once
#include <memory>
#include <string>

#include "runtime/EventDispatcher.h"
#include "runtime/Matrix.h"
#include "runtime/Point.h"
#include "runtime/Rectangle.h"

namespace runtime {

class GpuColorMatrixFilter;
class GpuDisplayObjectContainer;
class GpuPainter;
class GpuStage;

// An object of the GPU display layer, always owned through std::shared_ptr (a container holds
// its children). Lengths in px, angles in radians (clockwise on screen, rotation kept in
// -pi..pi). The local transform scales and skews about the pivot, turns, and moves the pivot to
// (x, y). Joining or leaving the layer's stage sends "addedToStage" / "removedFromStage" to every
// object of the moved subtree; touches arrive as "touch" events (GpuTouchEvent) that bubble up
// the parents. Main thread only.
class GpuDisplayObject : public EventDispatcher, public std::enable_shared_from_this<GpuDisplayObject> {
 public:
  GpuDisplayObject();
  ~GpuDisplayObject() override;

  double x() const { return x_; }
  void setX(double v);
  double y() const { return y_; }
  void setY(double v);
  double pivotX() const { return pivotX_; }
  void setPivotX(double v);
  double pivotY() const { return pivotY_; }
  void setPivotY(double v);
  double scaleX() const { return scaleX_; }
  void setScaleX(double v);
  double scaleY() const { return scaleY_; }
  void setScaleY(double v);
  double skewX() const { return skewX_; }
  void setSkewX(double radians);
  double skewY() const { return skewY_; }
  void setSkewY(double radians);
  double rotation() const { return rotation_; }
  void setRotation(double radians);
  // 0..1 (clamped).
  double alpha() const { return alpha_; }
  void setAlpha(double v);
  bool visible() const { return visible_; }
  void setVisible(bool v) { visible_ = v; }
  // False: neither the object nor anything in it takes touches.
  bool touchable() const { return touchable_; }
  void setTouchable(bool v) { touchable_ = v; }
  const std::string& name() const { return name_; }
  void setName(std::string n) { name_ = std::move(n); }
  // Colours the object and everything in it when drawn; null draws it as it is.
  const std::shared_ptr<GpuColorMatrixFilter>& filter() const { return filter_; }
  void setFilter(std::shared_ptr<GpuColorMatrixFilter> filter) { filter_ = std::move(filter); }

  GpuDisplayObjectContainer* parent() const { return parent_; }
  // The top of this object's tree (itself when it has no parent).
  const GpuDisplayObject* root() const;
  // The layer's stage when this object is on it, else null.
  GpuStage* stage() const;

  // Pivot, scale, skew, rotation, position.
  const Matrix& transformationMatrix() const;
  // From this object's space to `target`'s (null: its root's space).
  Matrix getTransformationMatrix(const GpuDisplayObject* target) const;
  // Bounds in `target`'s space (null: the root's). An object without content gives its origin
  // with size 0.
  virtual Rectangle getBounds(const GpuDisplayObject* target) const = 0;
  // Between this object's space and its root's (the stage's).
  Point localToGlobal(Point p) const;
  Point globalToLocal(Point p) const;
  // The topmost visible, touchable object at the local point, or null.
  virtual GpuDisplayObject* hitTest(Point local);
  // The bounds' size in the parent's space; setting it rescales (nothing for an empty object).
  double width() const;
  void setWidth(double v);
  double height() const;
  void setHeight(double v);

  // Leaves the parent when there is one; then, with `dispose`, disposes itself.
  void removeFromParent(bool dispose = false);
  // Removes every listener and the filter (containers dispose their children too). The object
  // may still be shown; it is simply bare. A second call does nothing more.
  virtual void dispose();
  bool isDisposed() const { return disposed_; }
  // Dispatches on this object, then on each parent up to the root, until a listener stops it.
  void dispatchBubbling(Event& event);

  // runtime-internal: draws the object's own content and children (not its transform, alpha or
  // filter) through `m` (local to device) at opacity `alpha`.
  virtual void renderContent(GpuPainter& painter, const Matrix& m, double alpha) const = 0;
  virtual bool isContainer() const { return false; }

 private:
  friend class GpuDisplayObjectContainer;
  void changed() { matrixDirty_ = true; }

  double x_ = 0, y_ = 0, pivotX_ = 0, pivotY_ = 0;
  double scaleX_ = 1, scaleY_ = 1, skewX_ = 0, skewY_ = 0, rotation_ = 0;
  double alpha_ = 1;
  bool visible_ = true;
  bool touchable_ = true;
  bool disposed_ = false;
  std::string name_;
  std::shared_ptr<GpuColorMatrixFilter> filter_;
  GpuDisplayObjectContainer* parent_ = nullptr;
  mutable Matrix matrix_;
  mutable bool matrixDirty_ = false;
};

}  // namespace runtime
