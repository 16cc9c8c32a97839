#pragma once
#include <cmath>
#include <cstdint>

#include "runtime/CHandles.h"
#include "runtime/ColorTransform.h"
#include "runtime/Matrix.h"
#include "runtime/Rectangle.h"

namespace runtime {

class BitmapData;
class DisplayObject;

// The whole device pixel a position snaps to: halves round up, and a position within a
// billionth of a pixel below a half counts as that half, so that edges computed along different
// paths (a tile's right edge, its neighbour's left) snap alike.
inline double toWholePixel(double v) { return std::floor(v + 0.5 + 1e-9); }

// A frame's backdrop (the stage's colour) not painted yet: painted before anything else is drawn
// into `target`, or left out when the first thing drawn there covers all of it with opaque pixels.
struct Backdrop {
  cairo_t* cr = nullptr;
  cairo_surface_t* target = nullptr;
  double red = 0, green = 0, blue = 0, alpha = 0;
  bool pending = false;
};

// What a display object's drawContent draws into.
struct RenderContext {
  cairo_t* cr = nullptr;
  Rectangle clip;               // device area being drawn: objects outside it are skipped
  Matrix rootToDevice;          // root space to device (places masks kept elsewhere in the tree)
  bool forceSmoothing = false;  // smooth every bitmap (drawing into a bitmap with smoothing)
  bool lowQuality = false;      // vectors without anti-aliasing
  bool useCaches = false;       // objects may draw from pictures they keep between frames
  // The ARGB32 surface `cr` draws into, when drawing code may write its pixels itself (no group
  // pushed); null otherwise.
  cairo_surface_t* target = nullptr;
  // The frame's backdrop, while it may still be pending (shared by the contexts of one render):
  // whatever draws into the frame settles it first.
  Backdrop* backdrop = nullptr;

  // Paints the backdrop if it is still pending (early is always right: nothing is under it).
  void settle() const;
  // True when `local` under `m` reaches into the clip.
  bool reaches(const Matrix& m, const Rectangle& local) const;
  // Draws the bitmap at full opacity with its pixel (0, 0) at whole device pixel (x, y), within
  // `area` (whole device px) and the clip, straight into the target: the pixels cairo would draw.
  // False, drawing nothing, when it cannot (no target, fast paths off): draw through `cr` then.
  bool drawBitmap(const BitmapData& bitmap, double x, double y, const Rectangle& area) const;
  // Draws the bitmap at `alpha`, smoothed or not, placed by the pattern matrix `deviceToBitmap`
  // (device to bitmap) and with no edge continuation, within `area` (whole device px) and the clip
  // straight into the target: the pixels cairo's paint would draw there. False, drawing nothing,
  // when it cannot: paint through `cr` then.
  bool drawSampledBitmap(const BitmapData& bitmap, const Matrix& deviceToBitmap, double alpha, const Rectangle& area,
                         bool smooth) const;
};

// The compositor: walks a display tree back to front onto a cairo context. Invisible objects,
// objects at alpha 0, singular transforms and masks are skipped; colour transforms, filters and
// masks are drawn through an off-screen layer of the object's bounds.
class Renderer {
 public:
  // Draws `o` (its transform, alpha, colour transform, filters and mask included) under the
  // parent's device matrix and opacity.
  static void renderObject(const DisplayObject& o, const Matrix& parent, double parentAlpha, RenderContext& ctx);
  // Draws `source`'s content and children through `m`, leaving out its own transform, alpha,
  // colour transform, filters and mask; `ct`, when given, colours the result.
  static void renderContent(const DisplayObject& source, const Matrix& m, const ColorTransform* ct,
                            RenderContext& ctx);

  // On (the default): objects that a cheaper way draws to the same pixels take it (a rectangle
  // mask as a clip). Off: everything is drawn the general way, so tests compare both pictures.
  static void setFastPaths(bool on);
  static bool fastPaths();
  // Off-screen layers composited since the start (tests and benchmarks tell which way ran).
  static std::uint64_t layersComposited();
};

}  // namespace runtime
