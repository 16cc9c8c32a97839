#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/ArtSymbol.h"
#include "runtime/BitmapData.h"
#include "runtime/ColorMatrixFilter.h"
#include "runtime/ColorTransform.h"
#include "runtime/Matrix.h"

namespace runtime {

class DisplayObject;

// The drawing of art-symbol parts into a new bitmap, taken from a display tree on the main thread
// (plan) and carried out later on any thread (draw): the same pixels that
// BitmapData(width, height, transparent, fill).draw(source, &matrix, nullptr, smoothing, quality)
// gives, call for call. A plan keeps only its symbols and numbers, never the display objects, so
// the tree may change or go once it is made. Only trees of untouched art are planned: the
// source's own drawing (a Sprite's graphics) empty, below it plain containers and art clips
// (VectorClip) with their parts (VectorPart), alpha, colour transforms and colour-matrix
// filters allowed, no masks, no text and nothing else that draws.
class VectorRaster {
 public:
  // One librsvg handle per symbol, made on first use by the thread that draws; hand the same set
  // to every plan that one thread (a job) draws.
  class Painters {
   public:
    ArtSymbol::Painter& of(const std::shared_ptr<const ArtSymbol>& symbol);

   private:
    std::vector<std::unique_ptr<ArtSymbol::Painter>> painters_;
  };

  // Nothing when the tree holds something that is not untouched art, or the size is outside
  // 1..BitmapData::kMaxSide. Main thread.
  static std::optional<VectorRaster> plan(const DisplayObject& source, const Matrix& matrix, int width, int height,
                                          bool transparent, std::uint32_t fill, const std::string& quality = "high");

  // The bitmap. A part that librsvg fails to draw (or to read again) is left out, as on the main
  // thread, and the first such failure is written to `error`. `fresh` false: drawn as into a
  // bitmap that was drawn into before (cairo composites onto a new, clear surface in its own way
  // at the edges), the pixels of a region of one that is still clear. Any thread.
  std::shared_ptr<BitmapData> draw(Painters& painters, std::string* error = nullptr, bool fresh = true) const;

  int width() const { return width_; }
  int height() const { return height_; }
  // How many parts it draws.
  std::size_t parts() const { return parts_; }

 private:
  struct Op {
    enum Kind { Part, BeginLayer, EndLayer } kind = Part;
    std::size_t symbol = 0;                 // Part: index into symbols_
    const ArtSymbol::Part* part = nullptr;  // Part
    Matrix matrix;                          // Part: part space to the target's pixels
    bool lowQuality = false;                // Part
    double alpha = 1;                       // Part, EndLayer
    int x = 0, y = 0, w = 0, h = 0;         // BeginLayer: the layer's place and size in its target
    bool colorTransform = false;            // EndLayer
    ColorTransform ct;                      // EndLayer
    std::vector<ColorMatrixFilter> filters; // EndLayer
  };
  class Planner;

  VectorRaster() = default;

  int width_ = 0, height_ = 0;
  bool transparent_ = true;
  std::uint32_t fill_ = 0;
  std::size_t parts_ = 0;
  std::vector<std::shared_ptr<const ArtSymbol>> symbols_;
  std::vector<Op> ops_;
};

}  // namespace runtime
