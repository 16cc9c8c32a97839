#include "runtime/Renderer.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "runtime/BitmapData.h"
#include "runtime/CHandles.h"
#include "runtime/DisplayObjectContainer.h"
#include "runtime/PixelOps.h"
#include "runtime/ProcessState.h"

namespace runtime {
namespace {

bool fastPathsOn = true;
std::uint64_t composited = 0;
[[maybe_unused]] const bool resetRegistered =
    ProcessState::addReset(ProcessState::Layer::Runtime, [] { fastPathsOn = true; });

// Off-screen layers, reused between frames by size so a steady scene allocates nothing.
struct Layer {
  CairoSurface owned;
  CairoContext context;
  cairo_surface_t* surface = nullptr;
  cairo_t* cr = nullptr;
  int w = 0, h = 0;
  bool busy = false;
};

// A cache of the drawing library's surfaces, kept for the run.
std::vector<std::unique_ptr<Layer>>& layers() {
  static auto* v = new std::vector<std::unique_ptr<Layer>>();
  return *v;
}

constexpr std::size_t kMaxIdleLayers = 8;

Layer* acquire(int w, int h) {
  auto& v = layers();
  for (auto& l : v) {
    if (!l->busy && l->w == w && l->h == h) {
      l->busy = true;
      // Cleared through cairo, which then knows the layer is clear and draws into it exactly as
      // into a new one (cleared by hand, the first drawing may round differently).
      cairo_save(l->cr);
      cairo_set_operator(l->cr, CAIRO_OPERATOR_CLEAR);
      cairo_paint(l->cr);
      cairo_restore(l->cr);
      cairo_identity_matrix(l->cr);
      return l.get();
    }
  }
  std::size_t idle = 0;
  for (auto& l : v) idle += !l->busy;
  if (idle >= kMaxIdleLayers) {
    for (auto it = v.begin(); it != v.end(); ++it) {
      if (!(*it)->busy) {
        v.erase(it);
        break;
      }
    }
  }
  CairoSurface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
  auto l = std::make_unique<Layer>();
  l->surface = surface.get();
  l->owned = std::move(surface);
  l->context.reset(cairo_create(l->surface));
  l->cr = l->context.get();
  l->w = w;
  l->h = h;
  l->busy = true;
  v.push_back(std::move(l));
  return v.back().get();
}

void release(Layer* l) { l->busy = false; }

void renderChildren(const DisplayObject& o, const Matrix& m, double alpha, RenderContext& ctx) {
  if (o.drawCached(ctx, m, alpha)) return;
  o.drawContent(ctx, m, alpha);
  if (!o.isContainer()) return;
  for (const auto& c : static_cast<const DisplayObjectContainer&>(o).children()) Renderer::renderObject(*c, m, alpha, ctx);
}

Matrix maskToDevice(const DisplayObject& o, const DisplayObject& mask, const RenderContext& ctx);

// Draws the subtree into a layer of its device bounds, applies `ct`, the filters and the mask,
// and composites it at `alpha`.
void renderLayer(const DisplayObject& o, const Matrix& m, double alpha, const ColorTransform* ct,
                 bool ownEffects, RenderContext& ctx) {
  Rectangle b;
  if (!o.accumulateBounds(m, true, true, b)) return;
  b = Rectangle{std::floor(b.x) - 1, std::floor(b.y) - 1, std::ceil(b.width) + 3, std::ceil(b.height) + 3};
  b = b.intersection(ctx.clip);
  if (b.isEmpty()) return;
  int x0 = static_cast<int>(std::floor(b.x)), y0 = static_cast<int>(std::floor(b.y));
  int w = static_cast<int>(std::ceil(b.right())) - x0, h = static_cast<int>(std::ceil(b.bottom())) - y0;
  Layer* layer = acquire(w, h);
  if (!layer) return;
  cairo_surface_t* surface = layer->surface;
  RenderContext sub = ctx;
  sub.cr = layer->cr;
  sub.target = surface;
  sub.clip = {0, 0, static_cast<double>(w), static_cast<double>(h)};
  Matrix shift = Matrix::translation(-x0, -y0);
  sub.rootToDevice = ctx.rootToDevice.then(shift);
  renderChildren(o, m.then(shift), 1.0, sub);
  cairo_surface_flush(surface);
  if (ct) PixelOps::applyColorTransform(surface, *ct);
  cairo_surface_t* maskSurface = nullptr;
  Layer* maskLayer = nullptr;
  if (ownEffects) {
    for (const auto& f : o.filters())
      PixelOps::applyColorMatrix(surface, {0, 0, static_cast<double>(w), static_cast<double>(h)}, surface, {0, 0}, f);
    if (const auto& mk = o.mask()) {
      Layer* ml = acquire(w, h);
      if (ml) {
        maskLayer = ml;
        maskSurface = ml->surface;
        // A mask outside any display list is placed in the masked object's parent space.
        Matrix mm = maskToDevice(o, *mk, sub);
        RenderContext msub = sub;
        msub.cr = ml->cr;
        msub.target = maskSurface;
        if (mm.drawable()) renderChildren(*mk, mm, 1.0, msub);
        cairo_surface_flush(maskSurface);
      }
    }
  }
  cairo_t* cr = ctx.cr;
  ctx.settle();
  ++composited;
  cairo_identity_matrix(cr);
  cairo_set_source_surface(cr, surface, x0, y0);
  if (maskSurface) {
    // The mask's coverage, scaled by the opacity.
    if (alpha < 1) {
      cairo_push_group(cr);
      cairo_set_source_surface(cr, surface, x0, y0);
      cairo_mask_surface(cr, maskSurface, x0, y0);
      cairo_pop_group_to_source(cr);
      cairo_paint_with_alpha(cr, alpha);
    } else {
      cairo_mask_surface(cr, maskSurface, x0, y0);
    }
    release(maskLayer);
  } else if (alpha < 1) {
    cairo_paint_with_alpha(cr, alpha);
  } else {
    cairo_paint(cr);
  }
  cairo_set_source_rgb(cr, 0, 0, 0);  // drops the layer reference held by the source
  release(layer);
}

// The mask's device placement, as renderLayer draws it.
Matrix maskToDevice(const DisplayObject& o, const DisplayObject& mask, const RenderContext& ctx) {
  Matrix mm = mask.concatenatedMatrix();
  if (!mask.parent() && o.parent()) mm.concat(o.parent()->concatenatedMatrix());
  mm.concat(ctx.rootToDevice);
  return mm;
}

// An object whose only effect is a mask that covers an upright rectangle of whole device pixels
// at full opacity, drawn at full opacity: drawn straight through a clip, it shows what the layer
// would (the same pixels where it is opaque, within rounding where it is translucent) without
// the two off-screen surfaces.
bool clipsToRectangle(const DisplayObject& o, double alpha, const RenderContext& ctx, Rectangle& device) {
  const auto& mask = o.mask();
  if (!fastPathsOn || !mask || alpha != 1 || !o.filters().empty()) return false;
  ColorTransform ct = o.colorTransform();
  ct.alphaMultiplier = 1;
  Rectangle local;
  if (!ct.isIdentity() || !mask->opaqueRectangle(local)) return false;
  Matrix mm = maskToDevice(o, *mask, ctx);
  if (mm.b != 0 || mm.c != 0 || !mm.drawable()) return false;
  device = mm.transformRect(local);
  auto whole = [](double v) { return std::fabs(v - std::round(v)) < 1e-9; };
  if (!whole(device.x) || !whole(device.y) || !whole(device.right()) || !whole(device.bottom())) return false;
  device = {std::round(device.x), std::round(device.y), std::round(device.width), std::round(device.height)};
  return true;
}

void renderClipped(const DisplayObject& o, const Matrix& m, const Rectangle& device, RenderContext& ctx) {
  Rectangle area = device.intersection(ctx.clip);
  if (area.isEmpty()) return;
  RenderContext sub = ctx;
  sub.clip = area;
  cairo_t* cr = ctx.cr;
  cairo_save(cr);
  cairo_identity_matrix(cr);
  cairo_new_path(cr);
  cairo_rectangle(cr, area.x, area.y, area.width, area.height);
  cairo_clip(cr);
  renderChildren(o, m, 1.0, sub);
  cairo_restore(cr);
}

}  // namespace

void Renderer::setFastPaths(bool on) { fastPathsOn = on; }

bool Renderer::fastPaths() { return fastPathsOn; }

std::uint64_t Renderer::layersComposited() { return composited; }

void RenderContext::settle() const {
  if (!backdrop || !backdrop->pending) return;
  backdrop->pending = false;
  cairo_t* c = backdrop->cr;
  cairo_save(c);
  cairo_reset_clip(c);
  cairo_identity_matrix(c);
  cairo_set_operator(c, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_rgba(c, backdrop->red, backdrop->green, backdrop->blue, backdrop->alpha);
  cairo_paint(c);
  cairo_restore(c);
}

bool RenderContext::reaches(const Matrix& m, const Rectangle& local) const {
  Rectangle r = m.transformRect(local);
  return r.right() > clip.x && r.bottom() > clip.y && r.x < clip.right() && r.y < clip.bottom();
}

bool RenderContext::drawBitmap(const BitmapData& bitmap, double x, double y, const Rectangle& area) const {
  if (!target || !fastPathsOn || bitmap.disposed() || x != std::floor(x) || y != std::floor(y) ||
      std::fabs(x) > 1e9 || std::fabs(y) > 1e9)
    return false;
  cairo_surface_t* s = bitmap.surface();
  const Rectangle drawn = area.intersection(clip).intersection({x, y, static_cast<double>(bitmap.width()),
                                                               static_cast<double>(bitmap.height())});
  // An opaque bitmap over the whole frame leaves nothing of the backdrop to see.
  if (backdrop && backdrop->pending && backdrop->target == target && !bitmap.transparent() && s != target &&
      drawn == Rectangle{0, 0, static_cast<double>(cairo_image_surface_get_width(target)),
                         static_cast<double>(cairo_image_surface_get_height(target))} &&
      PixelOps::drawOver(target, s, static_cast<int>(x), static_cast<int>(y), drawn)) {
    backdrop->pending = false;
    return true;
  }
  settle();
  if (!bitmap.transparent() || s == target)
    return PixelOps::drawOver(target, s, static_cast<int>(x), static_cast<int>(y), area.intersection(clip));
  const PixelRuns* runs = bitmap.runs();
  return PixelOps::drawOver(target, reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(s)),
                            cairo_image_surface_get_stride(s), *runs, static_cast<int>(x), static_cast<int>(y),
                            area.intersection(clip));
}

bool RenderContext::drawSampledBitmap(const BitmapData& bitmap, const Matrix& deviceToBitmap, double alpha,
                                      const Rectangle& area, bool smooth) const {
  if (!target || !fastPathsOn || bitmap.disposed()) return false;
  settle();
  return PixelOps::drawSampled(target, bitmap.surface(), deviceToBitmap, alpha, area.intersection(clip), smooth);
}

void Renderer::renderObject(const DisplayObject& o, const Matrix& parent, double parentAlpha, RenderContext& ctx) {
  if (!o.visible() || o.isMask()) return;
  Matrix m = o.matrix().then(parent);
  if (!m.drawable()) return;
  double alpha = parentAlpha * o.alpha();
  if (!o.hasEffects()) {
    if (alpha <= 0) return;
    renderChildren(o, m, alpha, ctx);
    return;
  }
  ColorTransform ct = o.colorTransform();
  // An alpha offset can make a transparent object visible; otherwise alpha 0 shows nothing.
  if (!(parentAlpha > 0) || (alpha <= 0 && !(ct.alphaOffset > 0))) return;
  Rectangle device;
  if (clipsToRectangle(o, alpha, ctx, device)) {
    renderClipped(o, m, device, ctx);
    return;
  }
  renderLayer(o, m, parentAlpha, &ct, true, ctx);
}

void Renderer::renderContent(const DisplayObject& source, const Matrix& m, const ColorTransform* ct,
                             RenderContext& ctx) {
  if (!m.drawable()) return;
  if (ct && !ct->isIdentity()) {
    renderLayer(source, m, 1.0, ct, false, ctx);
  } else {
    renderChildren(source, m, 1.0, ctx);
  }
}

}  // namespace runtime
