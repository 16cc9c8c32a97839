#pragma once
#include <array>
#include <cstdint>
#include <optional>

#include "runtime/ColorMatrixFilter.h"

namespace tavik {

// Brightness (an offset in 0..255 colour units), contrast (-100..100), saturation (-100 grey ..
// 100) and hue (degrees) combined into one 4 x 5 colour matrix: brightened, then contrasted,
// then saturated, then turned in hue. 0 is neutral for each.
class TK_AdjustColor {
 public:
  using Matrix5 = std::array<std::array<double, 5>, 5>;

  TK_AdjustColor(double brightness = 0, double contrast = 0, double saturation = 0, double hue = 0);

  void setBrightness(double value);
  void setContrast(double value);
  void setSaturation(double value);
  void setHue(double value);
  bool AllValuesAreSet() const;
  // The 20 numbers of the final matrix (rows red, green, blue, alpha; factors then offset);
  // none until all four values are set.
  std::optional<std::array<double, 20>> getArray();

  static runtime::ColorMatrixFilter getFilter(double brightness = 0, double contrast = 0, double saturation = 0,
                                              double hue = 0);
  // The 0xRRGGBB colour as that filter turns it; the top byte of the result is 0.
  static std::uint32_t getFilteredColor(std::uint32_t color, double brightness = 0, double contrast = 0,
                                        double saturation = 0, double hue = 0);

 private:
  std::optional<Matrix5> brightnessMatrix_, contrastMatrix_, saturationMatrix_, hueMatrix_;
  std::array<double, 20> final_{};
};

}  // namespace tavik
