#pragma once
#include <memory>

#include "runtime/ArtSymbol.h"
#include "runtime/DisplayObject.h"

namespace runtime {

// One top-level element of an art symbol's frame: a child of its VectorClip, drawn by librsvg
// in its own space. Takes no pointer input itself: a hit goes to its parent.
class VectorPart : public DisplayObject {
 public:
  // `part` belongs to `symbol`, which this object keeps alive.
  VectorPart(std::shared_ptr<const ArtSymbol> symbol, const ArtSymbol::Part& part);

  bool contentBounds(bool withStrokes, Rectangle& out) const override;
  bool hitContent(double lx, double ly) const override;
  void drawContent(RenderContext& ctx, const Matrix& m, double alpha) const override;

  const std::shared_ptr<const ArtSymbol>& symbol() const { return symbol_; }
  const ArtSymbol::Part& part() const { return part_; }

 private:
  std::shared_ptr<const ArtSymbol> symbol_;
  const ArtSymbol::Part& part_;
};

}  // namespace runtime
