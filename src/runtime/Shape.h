#pragma once
#include "runtime/DisplayObject.h"
#include "runtime/Graphics.h"

namespace runtime {

// A vector drawing without children. Takes no pointer input itself: a hit goes to its parent.
class Shape : public DisplayObject {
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
