#include "tavik/platform/display/views/TK_ViewColorMatrix.h"

#include "tavik/platform/utils/colorFilter/TK_AdjustColor.h"

namespace tavik {

TK_ViewColorMatrix::TK_ViewColorMatrix(int brightness, int contrast, int saturation, int hue)
    : bmdColorMatrix(TK_AdjustColor::getFilter(brightness, contrast, saturation, hue)) {}

}  // namespace tavik
