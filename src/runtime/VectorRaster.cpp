/*
 * Turns a display tree into a flat list of drawing steps and later replays that list with cairo.
 * plan() lets Planner walk the tree, which adds a Part step for a part that shows and a
 * BeginLayer/EndLayer pair around an object with effects; one refusal anywhere drops the whole
 * plan. draw() keeps a stack of targets: BeginLayer pushes a new image, Part paints on the top
 * one, and EndLayer pops it and composites it onto the one below. Painters changes as it is used
 * and has no lock, while draw() only reads the plan.
 */
#include "runtime/VectorRaster.h"

#include <cairo.h>

#include <cmath>
#include <typeinfo>

#include "runtime/DisplayObjectContainer.h"
#include "runtime/Errors.h"
#include "runtime/PixelOps.h"
#include "runtime/Renderer.h"
#include "runtime/Sprite.h"
#include "runtime/VectorClip.h"
#include "runtime/VectorPart.h"

namespace runtime {

// Walks the tree the way Renderer draws it for BitmapData::draw (renderContent, renderObject,
// renderChildren, renderLayer and the parts' drawContent), recording the drawing instead of
// doing it. Every number is computed by the same calls in the same order, so the plan draws the
// same pixels; tests compare the two over the whole art library.
class VectorRaster::Planner {
 public:
  Planner(VectorRaster& out, bool lowQuality) : out_(out), lowQuality_(lowQuality) {}

  // Records what `o` draws itself and then its children in list order, which is the painting
  // order. False means the tree cannot be planned; it is passed straight up to plan(), which
  // throws away the steps recorded so far. `m` and `alpha` already include those of `o`, and
  // `clip` is in the pixels of the current target.
  bool children(const DisplayObject& o, const Matrix& m, double alpha, const Rectangle& clip, bool root) {
    // drawCached: only an art clip has a cache, and drawing into a bitmap never uses it.
    if (const auto* part = exactly<VectorPart>(o)) {
      if (part->symbol()->hasText()) return false;  // glyphs are the main thread's
      const ArtSymbol::Part& info = part->part();
      // Serves just to ask whether the ink reaches the clip. The text test comes first, so a
      // symbol with text refuses the plan even where it would be clipped away.
      RenderContext ctx;
      ctx.clip = clip;
      if (info.hasInk && ctx.reaches(m, info.ink)) {
        Op op;
        op.kind = Op::Part;
        op.symbol = symbolIndex(part->symbol());
        // A plain pointer into the symbol; it stays valid because symbolIndex() has put the owning
        // shared_ptr into symbols_.
        op.part = &info;
        op.matrix = m;
        op.lowQuality = lowQuality_;
        op.alpha = alpha;
        out_.ops_.push_back(std::move(op));
        ++out_.parts_;
      }
    } else if (!drawsNothingOfItsOwn(o, root)) {
      return false;
    }
    if (!o.isContainer()) return true;
    for (const auto& c : static_cast<const DisplayObjectContainer&>(o).children())
      if (!object(*c, m, alpha, clip)) return false;
    return true;
  }

 private:
  // Matches the exact dynamic type: a subclass could draw something of its own that the plan would
  // miss, so it does not count.
  template <class T>
  static const T* exactly(const DisplayObject& o) {
    return typeid(o) == typeid(T) ? static_cast<const T*>(&o) : nullptr;
  }

  // A Sprite's graphics are its only drawing of its own (the source may be a subclass of one).
  static bool drawsNothingOfItsOwn(const DisplayObject& o, bool root) {
    if (exactly<VectorClip>(o) || exactly<DisplayObjectContainer>(o)) return true;
    const auto* sprite = root ? dynamic_cast<const Sprite*>(&o) : exactly<Sprite>(o);
    return sprite && sprite->graphics().empty();
  }

  bool object(const DisplayObject& o, const Matrix& parent, double parentAlpha, const Rectangle& clip) {
    // Skipped before its subtree is looked at, so text or foreign objects under a hidden parent do
    // not refuse the plan.
    if (!o.visible() || o.isMask()) return true;
    Matrix m = o.matrix().then(parent);
    if (!m.drawable()) return true;
    double alpha = parentAlpha * o.alpha();
    // Without effects no layer is needed and alpha is just multiplied down: 0.5 inside 0.5 gives
    // parts drawn at 0.25.
    if (!o.hasEffects()) {
      if (alpha <= 0) return true;
      return children(o, m, alpha, clip, false);
    }
    // Tested before the alpha check below, so a masked object refuses the plan even when it is
    // fully faded.
    if (o.mask()) return false;
    ColorTransform ct = o.colorTransform();
    // A colour transform with a positive alpha offset can make pixels visible although alpha is 0,
    // so that case still gets its layer.
    if (!(parentAlpha > 0) || (alpha <= 0 && !(ct.alphaOffset > 0))) return true;
    return layer(o, m, parentAlpha, ct, clip);
  }

  // Brackets the steps of one object between BeginLayer and EndLayer. The children start again at
  // alpha 1, since the parent's alpha is applied once to the finished layer.
  bool layer(const DisplayObject& o, const Matrix& m, double alpha, const ColorTransform& ct, const Rectangle& clip) {
    Rectangle b;
    if (!o.accumulateBounds(m, true, true, b)) return true;
    // Grows the bounds to whole pixels with at least one to spare on each side: x 10.4 and width
    // 20.2 (right edge 30.6) become x 9 and width 24 (right edge 33).
    b = Rectangle{std::floor(b.x) - 1, std::floor(b.y) - 1, std::ceil(b.width) + 3, std::ceil(b.height) + 3};
    b = b.intersection(clip);
    if (b.isEmpty()) return true;
    int x0 = static_cast<int>(std::floor(b.x)), y0 = static_cast<int>(std::floor(b.y));
    int w = static_cast<int>(std::ceil(b.right())) - x0, h = static_cast<int>(std::ceil(b.bottom())) - y0;
    Op begin;
    begin.kind = Op::BeginLayer;
    begin.x = x0;
    begin.y = y0;
    begin.w = w;
    begin.h = h;
    out_.ops_.push_back(std::move(begin));
    // Moves the drawing into the layer's own pixels: with x0 = 9, a point at x 30 in the target
    // lands at 21 in the layer.
    Matrix shift = Matrix::translation(-x0, -y0);
    if (!children(o, m.then(shift), 1.0, {0, 0, static_cast<double>(w), static_cast<double>(h)}, false)) return false;
    Op end;
    end.kind = Op::EndLayer;
    end.colorTransform = true;
    end.ct = ct;
    end.filters = o.filters();
    end.alpha = alpha;
    out_.ops_.push_back(std::move(end));
    return true;
  }

  // Lists each symbol once, compared by pointer, so that many parts of one symbol share an index.
  std::size_t symbolIndex(const std::shared_ptr<const ArtSymbol>& symbol) {
    for (std::size_t i = 0; i < out_.symbols_.size(); ++i)
      if (out_.symbols_[i] == symbol) return i;
    out_.symbols_.push_back(symbol);
    return out_.symbols_.size() - 1;
  }

  VectorRaster& out_;
  bool lowQuality_;
};

ArtSymbol::Painter& VectorRaster::Painters::of(const std::shared_ptr<const ArtSymbol>& symbol) {
  // Compares addresses, not contents. The painters sit behind unique_ptr, so a reference handed
  // out earlier survives the growth of the vector.
  for (const auto& p : painters_)
    if (&p->symbol() == symbol.get()) return *p;
  painters_.push_back(std::make_unique<ArtSymbol::Painter>(symbol));
  return *painters_.back();
}

std::optional<VectorRaster> VectorRaster::plan(const DisplayObject& source, const Matrix& matrix, int width,
                                               int height, bool transparent, std::uint32_t fill,
                                               const std::string& quality) {
  if (width < 1 || height < 1 || width > BitmapData::kMaxSide || height > BitmapData::kMaxSide) return std::nullopt;
  VectorRaster raster;
  raster.width_ = width;
  raster.height_ = height;
  raster.transparent_ = transparent;
  raster.fill_ = fill;
  // A matrix that cannot be drawn with is not a refusal: the plan has no steps and draw() gives a
  // bitmap with just the fill.
  if (!matrix.drawable()) return raster;
  Planner planner(raster, quality == "low");
  if (!planner.children(source, matrix, 1.0, {0, 0, static_cast<double>(width), static_cast<double>(height)}, true))
    return std::nullopt;
  return raster;
}

std::shared_ptr<BitmapData> VectorRaster::draw(Painters& painters, std::string* error, bool fresh) const {
  auto bitmap = std::make_shared<BitmapData>(width_, height_, transparent_, fill_);
  // Tells cairo that the pixels may have changed, so it stops treating the surface as newly
  // cleared.
  if (!fresh) cairo_surface_mark_dirty(bitmap->surface());
  struct Target {
    cairo_surface_t* surface;  // null: the bitmap itself
    cairo_t* cr;
    int x, y;
  };
  // Every context and layer is let go however the drawing ends.
  struct Targets : std::vector<Target> {
    ~Targets() {
      for (auto it = rbegin(); it != rend(); ++it) {
        cairo_destroy(it->cr);
        if (it->surface) cairo_surface_destroy(it->surface);
      }
    }
  } targets;
  targets.push_back({nullptr, cairo_create(bitmap->surface()), 0, 0});
  int skipped = 0;  // depth inside a layer that could not be made: drawn as nothing
  std::string failure;
  for (const Op& op : ops_) {
    // Counts nesting so that the right EndLayer ends the skipping: a failed layer sets 1, an inner
    // pair goes to 2 and back to 1, and its own EndLayer gives 0. No target was pushed for it, so
    // that EndLayer must not pop one.
    if (skipped > 0) {
      if (op.kind == Op::BeginLayer) ++skipped;
      if (op.kind == Op::EndLayer) --skipped;
      continue;
    }
    cairo_t* cr = targets.back().cr;
    switch (op.kind) {
      case Op::Part: {
        ArtSymbol::Painter& painter = painters.of(symbols_[op.symbol]);
        cairo_matrix_t cm{op.matrix.a, op.matrix.b, op.matrix.c, op.matrix.d, op.matrix.tx, op.matrix.ty};
        cairo_save(cr);
        // Replaces the matrix instead of multiplying it, because op.matrix already leads from part
        // space to the target's pixels. The save and restore around it keep it from the next step.
        cairo_set_matrix(cr, &cm);
        cairo_set_antialias(cr, op.lowQuality ? CAIRO_ANTIALIAS_NONE : CAIRO_ANTIALIAS_DEFAULT);
        std::string partError;
        bool drawn;
        if (op.alpha < 1) {
          // The group fades the part as a whole: at alpha 0.5, two overlapping opaque shapes stay
          // at 0.5 where they overlap instead of adding up to 0.75.
          cairo_push_group(cr);
          drawn = painter.draw(cr, *op.part, partError);
          cairo_pop_group_to_source(cr);
          cairo_paint_with_alpha(cr, op.alpha);
        } else {
          drawn = painter.draw(cr, *op.part, partError);
        }
        cairo_restore(cr);
        if (!drawn && failure.empty()) failure = partError;
        break;
      }
      case Op::BeginLayer: {
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, op.w, op.h);
        if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
          cairo_surface_destroy(surface);
          skipped = 1;
          break;
        }
        targets.push_back({surface, cairo_create(surface), op.x, op.y});
        break;
      }
      case Op::EndLayer: {
        Target layer = targets.back();
        targets.pop_back();
        // Pending cairo drawing must reach the image before PixelOps works on its pixels. The
        // colour transform comes first, then the filters in their order, each in place on the
        // result of the last.
        cairo_surface_flush(layer.surface);
        if (op.colorTransform) PixelOps::applyColorTransform(layer.surface, op.ct);
        int w = cairo_image_surface_get_width(layer.surface), h = cairo_image_surface_get_height(layer.surface);
        for (const auto& f : op.filters)
          PixelOps::applyColorMatrix(layer.surface, {0, 0, static_cast<double>(w), static_cast<double>(h)},
                                     layer.surface, {0, 0}, f);
        cairo_t* parent = targets.back().cr;
        cairo_identity_matrix(parent);
        cairo_set_source_surface(parent, layer.surface, layer.x, layer.y);
        if (op.alpha < 1) {
          cairo_paint_with_alpha(parent, op.alpha);
        } else {
          cairo_paint(parent);
        }
        // Setting another source lets go of the parent's reference to the layer surface, which
        // would otherwise keep it in memory after the destroy calls below.
        cairo_set_source_rgb(parent, 0, 0, 0);
        cairo_destroy(layer.cr);
        cairo_surface_destroy(layer.surface);
        break;
      }
    }
  }
  // The layers are balanced, so just the bitmap's own context is left. Target has no destructor,
  // and the clear() keeps ~Targets from destroying this context a second time.
  cairo_destroy(targets.front().cr);
  targets.clear();
  cairo_surface_flush(bitmap->surface());
  bitmap->changed();
  if (error) *error = failure;
  return bitmap;
}

}  // namespace runtime
