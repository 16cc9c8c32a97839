#pragma once
#include <array>

namespace runtime {

// A 4 x 5 colour matrix on non-premultiplied 0..255 channels, rows red, green, blue, alpha:
// R' = m[0]*R + m[1]*G + m[2]*B + m[3]*A + m[4], and so on; results are clamped to 0..255.
struct ColorMatrixFilter {
  std::array<double, 20> matrix{1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0};

  ColorMatrixFilter() = default;
  explicit ColorMatrixFilter(const std::array<double, 20>& m) : matrix(m) {}
  bool operator==(const ColorMatrixFilter&) const = default;
};

}  // namespace runtime
