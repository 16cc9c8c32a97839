/*
 * Builds a colour filter from whole-number settings for the active back end only, leaving the
 * other back end's pointer untouched.
 */
#include "tavik/platform/display/views/TK_ViewColorMatrix.h"

#include "runtime/gpu/GpuColorMatrixFilter.h"
#include "tavik/platform/display/views/TK_View.h"
#include "tavik/platform/utils/colorFilter/TK_AdjustColor.h"

namespace tavik {

TK_ViewColorMatrix::TK_ViewColorMatrix(int brightness, int contrast, int saturation, int hue) {
  if (TK_View::gpuMode) {
    gpuColorMatrix = std::make_shared<runtime::GpuColorMatrixFilter>();
    // The floating-point divisor matters: 50 becomes 0.5, where integer division would give 0.
    gpuColorMatrix->adjustBrightness(brightness / 100.0);
    gpuColorMatrix->adjustContrast(contrast / 100.0);
    gpuColorMatrix->adjustSaturation(saturation / 100.0);
    gpuColorMatrix->adjustHue(hue / 180.0);
  } else {
    bmdColorMatrix = TK_AdjustColor::getFilter(brightness, contrast, saturation, hue);
  }
}

}  // namespace tavik
