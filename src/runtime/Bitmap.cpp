#include "runtime/Bitmap.h"

#include <cairo.h>

#include <cmath>

#include "runtime/Renderer.h"
#include "runtime/SampledDraws.h"

namespace runtime {

Bitmap::Bitmap(std::shared_ptr<BitmapData> data, bool smoothing) : data_(std::move(data)), smoothing_(smoothing) {}

bool Bitmap::contentBounds(bool, Rectangle& out) const {
  if (!data_ || data_->disposed()) return false;
  out = data_->rect();
  return true;
}

bool Bitmap::hitContent(double lx, double ly) const {
  return data_ && !data_->disposed() && data_->rect().contains(lx, ly);
}

void Bitmap::drawContent(RenderContext& ctx, const Matrix& m, double alpha) const {
  if (!data_) return;
  cairo_pattern_t* pattern = data_->pattern();
  if (!pattern || !ctx.reaches(m, data_->rect())) return;
  cairo_t* cr = ctx.cr;
  bool smooth = smoothing_ || ctx.forceSmoothing;
  cairo_matrix_t cm{m.a, m.b, m.c, m.d, m.tx, m.ty};
  // Unscaled and upright without smoothing: on whole pixels, the compositor's plain copy path.
  if (!smooth && m.b == 0 && m.c == 0 && std::fabs(m.a) == 1 && std::fabs(m.d) == 1) {
    cm.x0 = toWholePixel(m.tx);
    cm.y0 = toWholePixel(m.ty);
  }
  // Upright and unscaled on whole pixels (smoothing then changes nothing): copied by hand.
  if (alpha >= 1 && cm.xx == 1 && cm.yy == 1 && cm.xy == 0 && cm.yx == 0 &&
      ctx.drawBitmap(*data_, cm.x0, cm.y0, {cm.x0, cm.y0, static_cast<double>(data_->width()),
                                            static_cast<double>(data_->height())}))
    return;
  ctx.settle();
  auto paint = [&](cairo_t* c) {
    cairo_set_matrix(c, &cm);
    cairo_matrix_t identity;
    cairo_matrix_init_identity(&identity);
    cairo_pattern_set_matrix(pattern, &identity);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_NONE);
    cairo_pattern_set_filter(pattern, smooth ? CAIRO_FILTER_BILINEAR : CAIRO_FILTER_NEAREST);
    cairo_set_source(c, pattern);
    if (alpha < 1) {
      cairo_paint_with_alpha(c, alpha);
    } else {
      cairo_paint(c);
    }
  };
  // Scaled or turned, drawn again unchanged: from the pixels kept of the last frame's paint.
  if (alpha >= 1) {
    Matrix toDevice{cm.xx, cm.yx, cm.xy, cm.yy, cm.x0, cm.y0};
    // The image and a pixel around it (smoothing reaches half a pixel out), rounded out.
    Rectangle r = toDevice.transformRect({-1, -1, data_->width() + 2.0, data_->height() + 2.0});
    if (SampledDraws::draw(ctx, SampledDraws::keyOf(*data_, toDevice, smooth, 0), {r.x - 1, r.y - 1, r.width + 2, r.height + 2},
                           paint))
      return;
  }
  // Turned or scaled: sampled by hand through the pattern matrix cairo derives from `cm`.
  cairo_matrix_t toBitmap = cm;
  if (cairo_matrix_invert(&toBitmap) == CAIRO_STATUS_SUCCESS &&
      ctx.drawSampledBitmap(*data_, {toBitmap.xx, toBitmap.yx, toBitmap.xy, toBitmap.yy, toBitmap.x0, toBitmap.y0},
                            alpha, ctx.clip, smooth))
    return;
  paint(cr);
}

}  // namespace runtime
