/*
 * Turns four adjustment values into one colour matrix and applies it to single colours. Each
 * setter maps its value to a 5 x 5 matrix and stores it; getArray() multiplies the four and keeps
 * the upper four rows. The fifth column holds offsets, and the constant fifth row carries them
 * through the products. The static functions build a temporary object for each call, so they share
 * no state.
 */
#include "tavik/platform/utils/colorFilter/TK_AdjustColor.h"

#include <algorithm>
#include <cmath>

#include "runtime/Numbers.h"

namespace tavik {
namespace {

using Matrix5 = TK_AdjustColor::Matrix5;

constexpr double kDeltaIndex[101] = {
    0,    0.01, 0.02, 0.04, 0.05, 0.06, 0.07, 0.08, 0.1,  0.11, 0.12, 0.14, 0.15, 0.16, 0.17, 0.18, 0.2,
    0.21, 0.22, 0.24, 0.25, 0.27, 0.28, 0.3,  0.32, 0.34, 0.36, 0.38, 0.4,  0.42, 0.44, 0.46, 0.48, 0.5,
    0.53, 0.56, 0.59, 0.62, 0.65, 0.68, 0.71, 0.74, 0.77, 0.8,  0.83, 0.86, 0.89, 0.92, 0.95, 0.98, 1,
    1.06, 1.12, 1.18, 1.24, 1.3,  1.36, 1.42, 1.48, 1.54, 1.6,  1.66, 1.72, 1.78, 1.84, 1.9,  1.96, 2,
    2.12, 2.25, 2.37, 2.5,  2.62, 2.75, 2.87, 3,    3.2,  3.4,  3.6,  3.8,  4,    4.3,  4.7,  4.9,  5,
    5.5,  6,    6.5,  6.8,  7,    7.3,  7.5,  7.8,  8,    8.4,  8.7,  9,    9.4,  9.6,  9.8,  10};

// Luminance weights of the saturation builder and of the hue rotation.
constexpr double kLumR = 0.3086, kLumG = 0.6094, kLumB = 0.0820;
// These weights add up to 1, as do those above, so both builders leave a grey as it is.
constexpr double kHueR = 0.213, kHueG = 0.715, kHueB = 0.072;

Matrix5 identity() {
  Matrix5 m{};
  for (int i = 0; i < 5; ++i) m[i][i] = 1;
  return m;
}

// a x b: b applied first.
Matrix5 multiply(const Matrix5& a, const Matrix5& b) {
  // Zeroed, because the loop below adds into it.
  Matrix5 r{};
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j < 5; ++j)
      for (int k = 0; k < 5; ++k) r[i][j] += a[i][k] * b[k][j];
  return r;
}

Matrix5 brightnessMatrix(double offset) {
  Matrix5 m = identity();
  for (int i = 0; i < 3; ++i) m[i][4] = offset;
  return m;
}

// Level 127 leaves colours unchanged; 0 maps every colour to the middle grey.
Matrix5 contrastMatrix(double level) {
  double scale = level / 127;
  Matrix5 m = identity();
  for (int i = 0; i < 3; ++i) {
    m[i][i] = scale;
    // Keeps 128 fixed while the other values move towards or away from it: scale 0.5 gives offset
    // 64, and 128 * 0.5 + 64 is 128 again.
    m[i][4] = 128 * (1 - scale);
  }
  return m;
}

// Factor 1 leaves colours unchanged; 0 gives grey.
Matrix5 saturationMatrix(double factor) {
  const double lum[3] = {kLumR, kLumG, kLumB};
  Matrix5 m = identity();
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) m[i][j] = (1 - factor) * lum[j] + (i == j ? factor : 0);
  return m;
}

// At angle 0 the cosine is 1 and the sine 0, which leaves the identity. The sine factors of each
// row add up to 0, so the row's sum stays 1 at any angle.
Matrix5 hueMatrix(double radians) {
  double c = std::cos(radians), s = std::sin(radians);
  Matrix5 m = identity();
  m[0][0] = kHueR + c * (1 - kHueR) - s * kHueR;
  m[0][1] = kHueG - c * kHueG - s * kHueG;
  m[0][2] = kHueB - c * kHueB + s * (1 - kHueB);
  m[1][0] = kHueR - c * kHueR + s * 0.143;
  m[1][1] = kHueG + c * (1 - kHueG) + s * 0.140;
  m[1][2] = kHueB - c * kHueB - s * 0.283;
  m[2][0] = kHueR - c * kHueR - s * (1 - kHueR);
  m[2][1] = kHueG - c * kHueG + s * kHueG;
  m[2][2] = kHueB + c * (1 - kHueB) + s * kHueB;
  return m;
}

// Positive values go through the table, negative ones are linear: 100 takes the last entry, 10,
// and gives level 1397, a scale of 11; -50 gives 63.5, a scale of 0.5. The clamp keeps the index
// inside the table.
double contrastLevel(double value) {
  if (value > 0) return kDeltaIndex[std::clamp(runtime::toInt32(value), 0, 100)] * 127 + 127;
  if (value < 0) return value / 100 * 127 + 127;
  return 127;
}

// The positive side is three times as steep: 100 gives factor 4, while -100 gives 0.
double saturationFactor(double value) {
  if (value > 0) return 1 + 3 * value / 100;
  if (value < 0) return value / 100 + 1;
  return 1;
}

}  // namespace

TK_AdjustColor::TK_AdjustColor(double brightness, double contrast, double saturation, double hue) {
  setBrightness(brightness);
  setContrast(contrast);
  setSaturation(saturation);
  setHue(hue);
}

void TK_AdjustColor::setBrightness(double value) { brightnessMatrix_ = brightnessMatrix(value); }
void TK_AdjustColor::setContrast(double value) { contrastMatrix_ = contrastMatrix(contrastLevel(value)); }
void TK_AdjustColor::setSaturation(double value) { saturationMatrix_ = saturationMatrix(saturationFactor(value)); }
void TK_AdjustColor::setHue(double value) { hueMatrix_ = hueMatrix(value * M_PI / 180); }

bool TK_AdjustColor::AllValuesAreSet() const {
  return brightnessMatrix_ && contrastMatrix_ && saturationMatrix_ && hueMatrix_;
}

std::optional<std::array<double, 20>> TK_AdjustColor::getArray() {
  if (!AllValuesAreSet()) return std::nullopt;
  // The rightmost matrix acts first, and the order matters: brightness 10 with contrast -50 gives
  // the offset 0.5 * 10 + 64 = 69.
  Matrix5 m = multiply(*hueMatrix_, multiply(*saturationMatrix_, multiply(*contrastMatrix_, *brightnessMatrix_)));
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 5; ++col) final_[row * 5 + col] = m[row][col];
  return final_;
}

runtime::ColorMatrixFilter TK_AdjustColor::getFilter(double brightness, double contrast, double saturation,
                                                     double hue) {
  // The constructor sets all four matrices, so getArray() has a value to dereference.
  return runtime::ColorMatrixFilter(*TK_AdjustColor(brightness, contrast, saturation, hue).getArray());
}

std::uint32_t TK_AdjustColor::getFilteredColor(std::uint32_t color, double brightness, double contrast,
                                               double saturation, double hue) {
  std::array<double, 20> m = *TK_AdjustColor(brightness, contrast, saturation, hue).getArray();
  double r = (color >> 16) & 0xFF, g = (color >> 8) & 0xFF, b = color & 0xFF;
  auto channel = [&](int row) {
    const double* k = &m[row * 5];
    double value = k[0] * r + k[1] * g + k[2] * b + k[3] + k[4];
    // Clamped before the conversion, so that a channel fits its 8 bits and cannot spill into its
    // neighbour when they are packed.
    return runtime::toUint32(std::clamp(value, 0.0, 255.0));
  };
  return channel(0) << 16 | channel(1) << 8 | channel(2);
}

}  // namespace tavik
