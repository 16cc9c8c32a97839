#pragma once
#include "runtime/Graphics.h"
#include "runtime/Matrix.h"
#include "runtime/Rectangle.h"

namespace runtime {

// Gives a display object class its own vector drawing, drawn beneath any children.
template <class Base>
class GraphicsOwner : public Base {
 public:
  Graphics& graphics() { return graphics_; }
  const Graphics& graphics() const { return graphics_; }

  bool contentBounds(bool withStrokes, Rectangle& out) const override { return graphics_.bounds(withStrokes, out); }
  bool hitContent(double lx, double ly) const override { return graphics_.hit(lx, ly); }
  void drawContent(RenderContext& ctx, const Matrix& m, double alpha) const override {
    graphics_.draw(ctx, m, alpha);
  }

 private:
  Graphics graphics_;
};

}  // namespace runtime
