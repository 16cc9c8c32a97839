#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "runtime/CHandles.h"
#include "runtime/ColorMatrixFilter.h"
#include "runtime/ColorTransform.h"
#include "runtime/Matrix.h"
#include "runtime/Point.h"
#include "runtime/Rectangle.h"

namespace runtime {

class DisplayObject;
class PixelRuns;

// The pixels of a bitmap: a cairo image surface, premultiplied ARGB32 (transparent) or RGB24
// (opaque) inside; colours in and out are non-premultiplied 0xAARRGGBB. Shared through
// std::shared_ptr. dispose() frees the pixels at once: reading afterwards raises ArgumentError,
// drawing it shows nothing.
class BitmapData {
 public:
  static constexpr int kMaxSide = 8192;

  // 1..kMaxSide px each way, else ArgumentError. An opaque bitmap ignores the fill's alpha.
  BitmapData(int width, int height, bool transparent = true, std::uint32_t fillColor = 0xFFFFFFFF);
  ~BitmapData();
  BitmapData(const BitmapData&) = delete;
  BitmapData& operator=(const BitmapData&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  bool transparent() const { return transparent_; }
  Rectangle rect() const { return {0, 0, static_cast<double>(width_), static_cast<double>(height_)}; }

  // 0xAARRGGBB of one pixel; 0 outside the bitmap.
  std::uint32_t getPixel32(int x, int y) const;
  void fillRect(const Rectangle& r, std::uint32_t argb);
  // Draws `source`'s content and children (not its own transform, alpha, colour transform,
  // filters or mask) through `matrix` over the present pixels. `smoothing` smooths the bitmaps
  // drawn; `quality` "low" draws vectors without anti-aliasing.
  void draw(const DisplayObject& source, const Matrix* matrix = nullptr, const ColorTransform* colorTransform = nullptr,
            bool smoothing = false, const std::string& quality = "high");
  // Writes `sourceRect` of `source` through the filter to this bitmap at `destPoint`.
  void applyFilter(const BitmapData& source, const Rectangle& sourceRect, Point destPoint,
                   const ColorMatrixFilter& filter);
  std::shared_ptr<BitmapData> clone() const;
  // A new bitmap of the pixels of the rectangle (whole px, within this bitmap), as they are.
  std::shared_ptr<BitmapData> region(int x, int y, int width, int height) const;
  void dispose();
  bool disposed() const { return !surface_; }

  // Runtime-internal: the pixels (null once disposed) and a source pattern over them that
  // drawing code may re-configure (filter, extend, matrix) before each use. Code that writes the
  // pixels itself calls changed() afterwards.
  cairo_surface_t* surface() const { return surface_.get(); }
  cairo_pattern_t* pattern() const;
  // Runtime-internal: this bitmap among all made in the run, and a count of the changes to its
  // pixels; together they name its present picture (caches of what it looks like drawn).
  std::uint64_t id() const { return id_; }
  std::uint64_t revision() const { return revision_; }
  void changed() { ++revision_; }
  // Runtime-internal, main thread: the runs of opaque, clear and blended pixels of a transparent
  // bitmap's present picture, read on the first call after a change; null once disposed.
  const PixelRuns* runs() const;

 private:
  void check() const;
  int width_, height_;
  bool transparent_;
  std::uint64_t id_;
  std::uint64_t revision_ = 0;
  CairoSurface surface_;
  mutable CairoPattern pattern_;
  mutable std::unique_ptr<PixelRuns> runs_;
  mutable std::uint64_t runsRevision_ = 0;
};

}  // namespace runtime
