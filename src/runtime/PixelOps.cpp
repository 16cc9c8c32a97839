#include "runtime/PixelOps.h"

#include <cairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace runtime {
namespace {

// unpremultiplied[a][c] = round(c * 255 / a), for c <= a.
const std::array<std::array<std::uint8_t, 256>, 256>& unpremultiplyTable() {
  static const auto table = [] {
    std::array<std::array<std::uint8_t, 256>, 256> t{};
    for (int a = 1; a < 256; ++a)
      for (int c = 0; c < 256; ++c) t[a][c] = static_cast<std::uint8_t>(std::min(255, (c * 255 + a / 2) / a));
    return t;
  }();
  return table;
}

inline std::uint8_t mulDiv255(int c, int a) {
  int t = c * a + 128;
  return static_cast<std::uint8_t>((t + (t >> 8)) >> 8);
}

inline int clamp255(double v) {
  if (!(v > 0)) return 0;
  if (v >= 255) return 255;
  return static_cast<int>(v + 0.5);
}

struct Channels {
  int a, r, g, b;
};

inline Channels unpack(std::uint32_t px, bool hasAlpha) {
  int a = hasAlpha ? static_cast<int>(px >> 24) : 255;
  int r = (px >> 16) & 0xFF, g = (px >> 8) & 0xFF, b = px & 0xFF;
  if (a == 0) return {0, 0, 0, 0};
  if (a < 255) {
    const auto& t = unpremultiplyTable()[a];
    r = t[r];
    g = t[g];
    b = t[b];
  }
  return {a, r, g, b};
}

inline std::uint32_t pack(Channels c, bool hasAlpha) {
  if (!hasAlpha) c.a = 255;
  if (c.a < 255) {
    c.r = mulDiv255(c.r, c.a);
    c.g = mulDiv255(c.g, c.a);
    c.b = mulDiv255(c.b, c.a);
  }
  return (static_cast<std::uint32_t>(c.a) << 24) | (static_cast<std::uint32_t>(c.r) << 16) |
         (static_cast<std::uint32_t>(c.g) << 8) | static_cast<std::uint32_t>(c.b);
}

bool isImage(cairo_surface_t* s) {
  return s && cairo_surface_status(s) == CAIRO_STATUS_SUCCESS &&
         cairo_surface_get_type(s) == CAIRO_SURFACE_TYPE_IMAGE &&
         (cairo_image_surface_get_format(s) == CAIRO_FORMAT_ARGB32 ||
          cairo_image_surface_get_format(s) == CAIRO_FORMAT_RGB24);
}

bool hasAlpha(cairo_surface_t* s) { return cairo_image_surface_get_format(s) == CAIRO_FORMAT_ARGB32; }

std::uint32_t* row(cairo_surface_t* s, int y) {
  return reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s));
}

}  // namespace

std::uint32_t PixelOps::premultiply(std::uint32_t argb) {
  return pack({static_cast<int>(argb >> 24), static_cast<int>((argb >> 16) & 0xFF), static_cast<int>((argb >> 8) & 0xFF),
               static_cast<int>(argb & 0xFF)},
              true);
}

std::uint32_t PixelOps::readPixel(cairo_surface_t* s, int x, int y) {
  if (!isImage(s)) return 0;
  if (x < 0 || y < 0 || x >= cairo_image_surface_get_width(s) || y >= cairo_image_surface_get_height(s)) return 0;
  cairo_surface_flush(s);
  Channels c = unpack(row(s, y)[x], hasAlpha(s));
  return (static_cast<std::uint32_t>(c.a) << 24) | (static_cast<std::uint32_t>(c.r) << 16) |
         (static_cast<std::uint32_t>(c.g) << 8) | static_cast<std::uint32_t>(c.b);
}

void PixelOps::fill(cairo_surface_t* s, const Rectangle& r, std::uint32_t argb) {
  if (!isImage(s)) return;
  cairo_surface_flush(s);
  int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  int x0 = std::max(0, static_cast<int>(std::floor(r.x))), y0 = std::max(0, static_cast<int>(std::floor(r.y)));
  int x1 = std::min(w, static_cast<int>(std::ceil(r.right()))), y1 = std::min(h, static_cast<int>(std::ceil(r.bottom())));
  bool alpha = hasAlpha(s);
  Channels c{static_cast<int>(argb >> 24), static_cast<int>((argb >> 16) & 0xFF), static_cast<int>((argb >> 8) & 0xFF),
             static_cast<int>(argb & 0xFF)};
  if (c.a == 0 && alpha) c = {0, 0, 0, 0};
  std::uint32_t px = pack(c, alpha);
  for (int y = y0; y < y1; ++y) std::fill(row(s, y) + x0, row(s, y) + std::max(x0, x1), px);
  cairo_surface_mark_dirty(s);
}

void PixelOps::applyColorTransform(cairo_surface_t* s, const ColorTransform& ct) {
  if (!isImage(s) || ct.isIdentity()) return;
  cairo_surface_flush(s);
  int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  bool alpha = hasAlpha(s);
  // Per-channel lookup tables: the transform is affine on each channel.
  std::array<std::uint8_t, 256> lr, lg, lb, la;
  for (int v = 0; v < 256; ++v) {
    lr[v] = static_cast<std::uint8_t>(clamp255(v * ct.redMultiplier + ct.redOffset));
    lg[v] = static_cast<std::uint8_t>(clamp255(v * ct.greenMultiplier + ct.greenOffset));
    lb[v] = static_cast<std::uint8_t>(clamp255(v * ct.blueMultiplier + ct.blueOffset));
    la[v] = static_cast<std::uint8_t>(clamp255(v * ct.alphaMultiplier + ct.alphaOffset));
  }
  bool raisesAlpha = ct.alphaOffset > 0;
  for (int y = 0; y < h; ++y) {
    std::uint32_t* p = row(s, y);
    for (int x = 0; x < w; ++x) {
      if (p[x] == 0 && !raisesAlpha) continue;
      Channels c = unpack(p[x], alpha);
      p[x] = pack({la[c.a], lr[c.r], lg[c.g], lb[c.b]}, alpha);
    }
  }
  cairo_surface_mark_dirty(s);
}

void PixelOps::applyColorMatrix(cairo_surface_t* src, const Rectangle& srcRect, cairo_surface_t* dst, Point dest,
                                const ColorMatrixFilter& f) {
  if (!isImage(src) || !isImage(dst)) return;
  cairo_surface_flush(src);
  cairo_surface_flush(dst);
  int sx = static_cast<int>(std::floor(srcRect.x)), sy = static_cast<int>(std::floor(srcRect.y));
  int w = static_cast<int>(std::ceil(srcRect.width)), h = static_cast<int>(std::ceil(srcRect.height));
  int dx = static_cast<int>(std::floor(dest.x)), dy = static_cast<int>(std::floor(dest.y));
  // Clip to the source.
  if (sx < 0) { w += sx; dx -= sx; sx = 0; }
  if (sy < 0) { h += sy; dy -= sy; sy = 0; }
  w = std::min(w, cairo_image_surface_get_width(src) - sx);
  h = std::min(h, cairo_image_surface_get_height(src) - sy);
  // Clip to the destination.
  if (dx < 0) { w += dx; sx -= dx; dx = 0; }
  if (dy < 0) { h += dy; sy -= dy; dy = 0; }
  w = std::min(w, cairo_image_surface_get_width(dst) - dx);
  h = std::min(h, cairo_image_surface_get_height(dst) - dy);
  if (w <= 0 || h <= 0) return;
  bool sa = hasAlpha(src), da = hasAlpha(dst);
  float m[20];
  for (int i = 0; i < 20; ++i) m[i] = static_cast<float>(f.matrix[i]);
  // Each output pixel reads only its own input pixel: in place needs no copy unless the two
  // rectangles are offset against each other.
  std::vector<std::vector<std::uint32_t>> rows;
  bool copy = src == dst && (sx != dx || sy != dy);
  if (copy) {
    rows.resize(static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y) rows[y].assign(row(src, sy + y) + sx, row(src, sy + y) + sx + w);
  }
  auto clampf = [](float v) { return v <= 0 ? 0 : v >= 255 ? 255 : static_cast<int>(v + 0.5f); };
  // Flat artwork repeats colours: the last result is reused for the same input.
  std::uint32_t lastIn = 0, lastOut = 0;
  bool haveLast = false;
  for (int y = 0; y < h; ++y) {
    const std::uint32_t* in = copy ? rows[y].data() : row(src, sy + y) + sx;
    std::uint32_t* out = row(dst, dy + y) + dx;
    for (int x = 0; x < w; ++x) {
      std::uint32_t px = in[x];
      if (haveLast && px == lastIn) {
        out[x] = lastOut;
        continue;
      }
      Channels c = unpack(px, sa);
      float r = static_cast<float>(c.r), g = static_cast<float>(c.g), b = static_cast<float>(c.b),
            a = static_cast<float>(c.a);
      Channels o{clampf(m[15] * r + m[16] * g + m[17] * b + m[18] * a + m[19]),
                 clampf(m[0] * r + m[1] * g + m[2] * b + m[3] * a + m[4]),
                 clampf(m[5] * r + m[6] * g + m[7] * b + m[8] * a + m[9]),
                 clampf(m[10] * r + m[11] * g + m[12] * b + m[13] * a + m[14])};
      if (o.a == 0 && da) o = {0, 0, 0, 0};
      lastIn = px;
      lastOut = out[x] = pack(o, da);
      haveLast = true;
    }
  }
  cairo_surface_mark_dirty(dst);
}

}  // namespace runtime
