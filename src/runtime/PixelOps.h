#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "runtime/CHandles.h"
#include "runtime/ColorMatrixFilter.h"
#include "runtime/ColorTransform.h"
#include "runtime/Matrix.h"
#include "runtime/Point.h"
#include "runtime/Rectangle.h"

namespace runtime {

// How the rows of a premultiplied ARGB32 picture split into stretches of fully opaque pixels
// (drawn as a copy), clear ones (skipped) and the rest (blended), read once from its pixels so
// that each draw of it sorts nothing. Valid for those pixels as they were read.
class PixelRuns {
 public:
  PixelRuns() = default;
  // `height` rows of `width` pixels, row y at pixels + y * stride bytes.
  PixelRuns(const std::uint32_t* pixels, int width, int height, std::ptrdiff_t stride);
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  friend class PixelOps;
  enum Kind : std::uint32_t { Clear = 0, Opaque = 1, Blended = 2 };
  int width_ = 0, height_ = 0;
  std::vector<std::uint32_t> runs_;   // length << 2 | kind, row after row, each row's runs covering it
  std::vector<std::uint32_t> rowAt_;  // row y's runs are runs_[rowAt_[y] .. rowAt_[y + 1])
};

// Pixel work on cairo image surfaces (ARGB32 premultiplied or RGB24). Callers flush before and
// mark dirty after (the functions do both for the surfaces they are given).
class PixelOps {
 public:
  // Non-premultiplied 0xAARRGGBB at (x, y); 0 outside the surface.
  static std::uint32_t readPixel(cairo_surface_t* s, int x, int y);
  // A non-premultiplied 0xAARRGGBB colour in the premultiplied form of ARGB32 surfaces.
  static std::uint32_t premultiply(std::uint32_t argb);
  // Fills a rectangle (clipped to the surface) with a non-premultiplied colour.
  static void fill(cairo_surface_t* s, const Rectangle& r, std::uint32_t argb);
  // Applies the transform to every pixel.
  static void applyColorTransform(cairo_surface_t* s, const ColorTransform& ct);
  // Reads `srcRect` of `src`, applies the matrix and writes the result to `dst` at `destPoint`
  // (clipped to both surfaces). `src` and `dst` may be the same surface.
  static void applyColorMatrix(cairo_surface_t* src, const Rectangle& srcRect, cairo_surface_t* dst,
                               Point destPoint, const ColorMatrixFilter& filter);
  // Draws `src` (ARGB32, or RGB24 taken as opaque) over `dst` (ARGB32) with its pixel (0, 0) at
  // whole pixel (x, y), only within `area` (whole px of `dst`): the pixels cairo's OVER gives,
  // at about the cost of a copy. False, drawing nothing, for other surfaces.
  static bool drawOver(cairo_surface_t* dst, cairo_surface_t* src, int x, int y, const Rectangle& area);
  // The same for premultiplied ARGB32 pixels held elsewhere, `stride` bytes a row, through the
  // runs read from them (their size is the picture's).
  static bool drawOver(cairo_surface_t* dst, const std::uint32_t* pixels, std::ptrdiff_t stride, const PixelRuns& runs,
                       int x, int y, const Rectangle& area);
  // True when every pixel of `dst` under a drawn (not fully transparent) pixel of `src`, placed
  // with its (0, 0) at (x, y), is fully transparent; pixels beyond `dst` count as clear.
  static bool clearUnder(cairo_surface_t* dst, cairo_surface_t* src, int x, int y);
  // Draws `src` (ARGB32) over `dst` (ARGB32) as cairo paints it at `alpha` from a pattern,
  // smoothed or not, with no edge continuation whose matrix (device to bitmap) is
  // `deviceToBitmap`, only within `area` (whole px of `dst`, standing for the paint's clip): the
  // same pixels, at a fraction of the cost. Turned, stretched or shrunk; not at the bitmap's own
  // size on whole pixels, not a quarter turn at its own size, not upright and stretched one way
  // but shrunk the other, not where the area samples a single bitmap pixel: false, drawing
  // nothing, for those.
  static bool drawSampled(cairo_surface_t* dst, cairo_surface_t* src, const Matrix& deviceToBitmap, double alpha,
                          const Rectangle& area, bool smooth);
  // On (the default): drawSampled takes eight pixels at a time where the processor allows. Off:
  // one at a time everywhere, so tests check both ways.
  static void setWideSampling(bool on);
};

}  // namespace runtime
