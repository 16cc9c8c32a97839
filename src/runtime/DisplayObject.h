#pragma once
#include <memory>
#include <string>
#include <vector>

#include "runtime/ColorMatrixFilter.h"
#include "runtime/ColorTransform.h"
#include "runtime/EventDispatcher.h"
#include "runtime/Matrix.h"
#include "runtime/Point.h"
#include "runtime/Rectangle.h"

namespace runtime {

class DisplayObjectContainer;
class Stage;
struct RenderContext;

// Anything on the display list. Always owned through std::shared_ptr (std::make_shared): a parent
// holds its children, a child knows its parent and stage without owning them. Lengths in px,
// angles in degrees (clockwise on screen). Main thread only.
class DisplayObject : public EventDispatcher, public std::enable_shared_from_this<DisplayObject> {
 public:
  DisplayObject();
  ~DisplayObject() override;

  double x() const { return matrix_.tx; }
  double y() const { return matrix_.ty; }
  void setX(double v) { matrix_.tx = v; }
  void setY(double v) { matrix_.ty = v; }
  double scaleX() const { return scaleX_; }
  double scaleY() const { return scaleY_; }
  void setScaleX(double v);
  void setScaleY(double v);
  // Degrees, normalised to -180..180.
  double rotation() const { return rotation_; }
  void setRotation(double degrees);
  // The local transform (position, scale, rotation and any skew). Setting it re-derives the rest.
  const Matrix& matrix() const { return matrix_; }
  void setMatrix(const Matrix& m);
  // This object's transform up to the root of its tree (the stage when on it).
  Matrix concatenatedMatrix() const;

  double alpha() const { return alpha_; }
  void setAlpha(double v) { alpha_ = v; }
  bool visible() const { return visible_; }
  void setVisible(bool v) { visible_ = v; }
  const std::string& name() const;
  void setName(const std::string& n);
  // Takes part in pointer input (a container with it false lets its children still take input).
  bool mouseEnabled() const { return mouseEnabled_; }
  void setMouseEnabled(bool v) { mouseEnabled_ = v; }

  // Size of the bounds in the parent's space (strokes included); setting it rescales.
  virtual double width() const;
  virtual double height() const;
  virtual void setWidth(double v);
  virtual void setHeight(double v);

  // The colour transform; its alphaMultiplier is the object's alpha.
  ColorTransform colorTransform() const;
  void setColorTransform(const ColorTransform& ct);
  const std::vector<ColorMatrixFilter>& filters() const;
  void setFilters(std::vector<ColorMatrixFilter> filters);
  // The mask: this object shows only where the mask has shape; the mask itself is not drawn.
  // Null removes it. The masked object keeps the mask alive.
  const std::shared_ptr<DisplayObject>& mask() const;
  void setMask(std::shared_ptr<DisplayObject> mask);

  DisplayObjectContainer* parent() const { return parent_; }
  Stage* stage() const { return stage_; }
  // The top of this object's tree (itself when it has no parent).
  const DisplayObject* root() const;

  // Bounds in `target`'s space (null: this object's own space), with and without strokes.
  // Invisible children count. An object without content gives its origin with size 0.
  Rectangle getBounds(const DisplayObject* target) const;
  Rectangle getRect(const DisplayObject* target) const;
  // Between this object's space and its root's space (the stage's).
  Point localToGlobal(Point p) const;
  Point globalToLocal(Point p) const;
  // (x, y) in root space: inside the bounds, or with shapeFlag inside visible drawn shape.
  bool hitTestPoint(double x, double y, bool shapeFlag = false) const;
  // The pointer's position in this object's space.
  double mouseX() const;
  double mouseY() const;

  // Runtime-internal: content drawing, measuring and hit testing of the subclasses.
  virtual bool isContainer() const { return false; }
  // Containers take pointer events themselves; other objects hand a hit to their parent.
  virtual bool isInteractive() const { return false; }
  // Own content (not children) in local space; false when there is none.
  virtual bool contentBounds(bool withStrokes, Rectangle& out) const;
  // Own content drawn at local point (lx, ly).
  virtual bool hitContent(double lx, double ly) const;
  // Draws own content through `m` (local to device) at opacity `alpha`.
  virtual void drawContent(RenderContext& ctx, const Matrix& m, double alpha) const;
  // True when all the object draws (children included) is one opaque upright rectangle, given
  // in local space: as a mask it acts as a clip.
  virtual bool opaqueRectangle(Rectangle&) const { return false; }
  // Draws content and children at once from a cache of its own; false to be drawn as usual.
  virtual bool drawCached(RenderContext& ctx, const Matrix& m, double alpha) const;
  // Used as some object's mask (then not drawn on its own).
  bool isMask() const { return extras_ && extras_->maskOwner; }
  // A colour transform beyond alpha, filters or a mask: drawn through an off-screen layer.
  bool hasEffects() const {
    return extras_ && (!extras_->colorTransform.isIdentity() || !extras_->filters.empty() || extras_->mask);
  }
  // Union of the subtree's bounds under `m`; false when nothing was found.
  bool accumulateBounds(const Matrix& m, bool withStrokes, bool visibleOnly, Rectangle& acc) const;
  // Visible drawn shape of the subtree at local point p (masks honoured).
  bool hitShapeLocal(Point local) const;
  // Passes a root-space point through this object's mask, if it has one.
  bool insideMask(Point local) const;

 private:
  friend class DisplayObjectContainer;
  friend class Stage;
  struct Extras {
    std::string name;
    ColorTransform colorTransform;  // alphaMultiplier kept at 1 (alpha_ holds it)
    std::vector<ColorMatrixFilter> filters;
    std::shared_ptr<DisplayObject> mask;
    DisplayObject* maskOwner = nullptr;
  };
  Extras& extras();
  void updateMatrix();
  void setStageDeep(Stage* s);
  Rectangle boundsIn(const DisplayObject* target, bool strokes) const;

  Matrix matrix_;
  double scaleX_ = 1, scaleY_ = 1;
  double rotation_ = 0;  // degrees
  double skew_ = 0;      // radians between the x and y axes beyond a plain rotation
  bool matrixFromParts_ = false;  // matrix_ as updateMatrix() made it (not as setMatrix() set it)
  double alpha_ = 1;
  DisplayObjectContainer* parent_ = nullptr;
  Stage* stage_ = nullptr;
  std::unique_ptr<Extras> extras_;
  bool visible_ = true;
  bool mouseEnabled_ = true;

 protected:
  bool mouseChildren_ = true;  // containers only
};

}  // namespace runtime
