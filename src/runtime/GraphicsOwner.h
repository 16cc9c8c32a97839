#pragma once
#include <type_traits>

#include "runtime/Graphics.h"
#include "runtime/Matrix.h"
#include "runtime/Rectangle.h"

namespace runtime {

class DisplayObjectContainer;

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
  // The drawing's rectangle, or (in a container) the one rectangle that it and the children draw.
  bool opaqueRectangle(Rectangle& out) const override {
    Rectangle drawn, own;
    const bool draws = graphics_.bounds(true, drawn);
    if (draws && !graphics_.opaqueRectangle(own)) return false;
    if constexpr (std::is_base_of_v<DisplayObjectContainer, Base>) {
      return Base::opaqueRectangleWith(draws ? &own : nullptr, out);
    } else {
      out = own;
      return draws;
    }
  }

 private:
  Graphics graphics_;
};

}  // namespace runtime
