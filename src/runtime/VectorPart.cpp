/*
 * Draws, measures and hit-tests one part of an art symbol by way of the shared symbol; a part
 * without ink has no bounds and is not drawn.
 */
#include "runtime/VectorPart.h"

#include <cairo.h>

#include "runtime/Renderer.h"

namespace runtime {

VectorPart::VectorPart(std::shared_ptr<const ArtSymbol> symbol, const ArtSymbol::Part& part)
    : symbol_(std::move(symbol)), part_(part) {
  setMatrix(part.matrix);
  setVisible(!part.hidden);
  if (!part.name.empty()) setName(part.name);
}

bool VectorPart::contentBounds(bool withStrokes, Rectangle& out) const {
  if (!part_.hasInk) return false;
  out = withStrokes ? part_.ink : part_.logical;
  return true;
}

bool VectorPart::hitContent(double lx, double ly) const { return symbol_->partHit(part_, lx, ly); }

void VectorPart::drawContent(RenderContext& ctx, const Matrix& m, double alpha) const {
  if (!part_.hasInk || !ctx.reaches(m, part_.ink)) return;
  ctx.settle();
  cairo_t* cr = ctx.cr;
  cairo_matrix_t cm{m.a, m.b, m.c, m.d, m.tx, m.ty};
  cairo_save(cr);
  // Replaces the whole matrix, so m must already map to device space.
  cairo_set_matrix(cr, &cm);
  cairo_set_antialias(cr, ctx.lowQuality ? CAIRO_ANTIALIAS_NONE : CAIRO_ANTIALIAS_DEFAULT);
  if (alpha < 1) {
    // Drawn as a group so that overlapping shapes at alpha 0.5 do not show through one another.
    cairo_push_group(cr);
    symbol_->drawPart(cr, part_);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, alpha);
  } else {
    symbol_->drawPart(cr, part_);
  }
  cairo_restore(cr);
}

}  // namespace runtime
