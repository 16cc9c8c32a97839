/*
 * Builds up one colour matrix and runs pixels through it. Each adjustment makes a small matrix and
 * hands it to concat(), so the order of calls matters, while filtering costs the same however many
 * were made.
 */
#include "runtime/gpu/GpuColorMatrixFilter.h"

#include <algorithm>
#include <cmath>

namespace runtime {
namespace {

constexpr double kLumaR = 0.299, kLumaG = 0.587, kLumaB = 0.114;

}  // namespace

void GpuColorMatrixFilter::concat(const Matrix& m) {
  Matrix out{};
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 5; ++col) {
      double v = 0;
      // Multiplies the new matrix by the old one as if both had a fifth row 0 0 0 0 1, hence the
      // extra offset in the last column. Contrast 1 (offset -128) followed by brightness 0.5
      // (offset 127.5) leaves an offset of -0.5.
      for (int k = 0; k < 4; ++k) v += m[row * 5 + k] * matrix_[k * 5 + col];
      if (col == 4) v += m[row * 5 + 4];
      out[row * 5 + col] = v;
    }
  }
  matrix_ = out;
}

void GpuColorMatrixFilter::adjustBrightness(double value) {
  double o = value * 255;
  concat({1, 0, 0, 0, o, 0, 1, 0, 0, o, 0, 0, 1, 0, o, 0, 0, 0, 1, 0});
}

void GpuColorMatrixFilter::adjustContrast(double value) {
  // The offset keeps 128 fixed: with value 0.5, s is 1.5 and o is -64, so 128 stays 128 and 200
  // becomes 236.
  double s = value + 1, o = 128 * (1 - s);
  concat({s, 0, 0, 0, o, 0, s, 0, 0, o, 0, 0, s, 0, o, 0, 0, 0, 1, 0});
}

void GpuColorMatrixFilter::adjustSaturation(double value) {
  double s = value + 1, inv = 1 - s;
  // Each row sums to 1, so greys keep their value; at -1 all three rows equal the luma weights.
  double r = inv * kLumaR, g = inv * kLumaG, b = inv * kLumaB;
  concat({r + s, g, b, 0, 0, r, g + s, b, 0, 0, r, g, b + s, 0, 0, 0, 0, 0, 1, 0});
}

void GpuColorMatrixFilter::adjustHue(double value) {
  // At value 0 the cosine is 1 and the sine 0, which reduces the matrix to identity.
  double a = value * M_PI, c = std::cos(a), s = std::sin(a);
  concat({kLumaR + c * (1 - kLumaR) + s * -kLumaR, kLumaG + c * -kLumaG + s * -kLumaG,
          kLumaB + c * -kLumaB + s * (1 - kLumaB), 0, 0,
          kLumaR + c * -kLumaR + s * 0.143, kLumaG + c * (1 - kLumaG) + s * 0.14, kLumaB + c * -kLumaB + s * -0.283, 0,
          0,
          kLumaR + c * -kLumaR + s * -(1 - kLumaR), kLumaG + c * -kLumaG + s * kLumaG,
          kLumaB + c * (1 - kLumaB) + s * kLumaB, 0, 0,
          0, 0, 0, 1, 0});
}

std::uint32_t GpuColorMatrixFilter::apply(std::uint32_t argb) const {
  const double in[4] = {static_cast<double>((argb >> 16) & 0xFF), static_cast<double>((argb >> 8) & 0xFF),
                        static_cast<double>(argb & 0xFF), static_cast<double>(argb >> 24)};
  std::uint32_t out[4];
  for (int row = 0; row < 4; ++row) {
    const double* m = matrix_.data() + row * 5;
    double v = m[0] * in[0] + m[1] * in[1] + m[2] * in[2] + m[3] * in[3] + m[4];
    // NaN would pass through the clamp and has no valid rounding, so it becomes 0. The clamp also
    // keeps each channel within its 8 bits when packed.
    out[row] = static_cast<std::uint32_t>(std::lround(std::clamp(std::isnan(v) ? 0.0 : v, 0.0, 255.0)));
  }
  return (out[3] << 24) | (out[0] << 16) | (out[1] << 8) | out[2];
}

void GpuColorMatrixFilter::apply(std::uint32_t* pixels, std::size_t count) const {
  for (std::size_t i = 0; i < count; ++i) pixels[i] = apply(pixels[i]);
}

}  // namespace runtime
