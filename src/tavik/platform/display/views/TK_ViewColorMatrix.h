#pragma once
#include <memory>

#include "runtime/ColorMatrixFilter.h"

namespace runtime {
class GpuColorMatrixFilter;
}

namespace tavik {

// A view's colour filter for the active back end, made from brightness, contrast, saturation
// and hue (0 is neutral for each). Bitmap mode: the engine's colour adjustment as a display-list
// filter. GPU mode: a GPU-layer colour-matrix filter adjusted in turn by brightness / 100,
// contrast / 100, saturation / 100 and hue / 180 (made in GPU mode only).
class TK_ViewColorMatrix {
 public:
  explicit TK_ViewColorMatrix(int brightness = 0, int contrast = 0, int saturation = 0, int hue = 0);

  runtime::ColorMatrixFilter bmdColorMatrix;
  std::shared_ptr<runtime::GpuColorMatrixFilter> gpuColorMatrix;
};

}  // namespace tavik
