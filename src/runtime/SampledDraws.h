#pragma once
#include <cstdint>
#include <functional>

#include "runtime/CHandles.h"
#include "runtime/Matrix.h"
#include "runtime/Rectangle.h"

namespace runtime {

class BitmapData;
struct RenderContext;

// Bitmaps drawn scaled or turned (the shell stretches the whole game) that are drawn again
// unchanged in the next frame: kept as the device pixels cairo samples for them, so that each
// repeat costs a blend of those pixels instead of a resampling. Exact: an entry is what cairo
// itself draws for that paint into a clear surface of the target's size under the same clip,
// and source over is applied to it as cairo applies it. A draw is kept from its second frame in a
// row, or from its first when its bitmap is new to the scene (not drawn in the last 600 frames:
// a level that opens holds still for its first frames); one not repeated in a frame is dropped
// when the frame ends. Main thread only.
class SampledDraws {
 public:
  // What decides the pixels of one paint of a bitmap: the picture, the pattern's placement and
  // sampling, and the paint's own clip box (device px, whole; empty for none).
  struct Key {
    std::uint64_t bitmap = 0, revision = 0;
    double toDevice[6] = {};
    double box[4] = {};
    bool hasBox = false;
    bool smooth = false;
    int extend = 0;
    bool operator==(const Key&) const = default;
  };

  // Paints through the cache at full opacity when it can: `reach` bounds (device px) the pixels
  // `paint` may touch, `paint` draws the bitmap through the cairo context it is given exactly as it
  // would through ctx.cr. False, having drawn nothing: the caller paints through ctx.cr itself.
  static bool draw(const RenderContext& ctx, const Key& key, const Rectangle& reach,
                   const std::function<void(cairo_t*)>& paint);
  // The frame drawn through the contexts of this render ends (the stage calls it).
  static void endFrame();
  // Entries holding pixels, and their bytes (tests and benchmarks).
  static std::size_t entries();
  static std::size_t bytes();

  static Key keyOf(const BitmapData& bitmap, const Matrix& toDevice, bool smooth, int extend);
};

}  // namespace runtime
