#pragma once
#include "runtime/ColorMatrixFilter.h"

namespace tavik {

// A view's colour filter for the active back end, made from brightness, contrast, saturation
// and hue (the engine's colour adjustment; 0 is neutral for each).
class TK_ViewColorMatrix {
 public:
  explicit TK_ViewColorMatrix(int brightness = 0, int contrast = 0, int saturation = 0, int hue = 0);

  runtime::ColorMatrixFilter bmdColorMatrix;
};

}  // namespace tavik
