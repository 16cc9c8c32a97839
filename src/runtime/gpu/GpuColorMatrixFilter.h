#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

namespace runtime {

// The GPU layer's colour filter: a 4 x 5 matrix on straight-alpha 0..255 channels, rows red,
// green, blue, alpha (R' = m[0]*R + m[1]*G + m[2]*B + m[3]*A + m[4], results clamped), the same
// layout as the display list's ColorMatrixFilter. The adjustments take -1..1 and each is put
// after what the matrix did before. Shared by the objects that show it.
class GpuColorMatrixFilter {
 public:
  using Matrix = std::array<double, 20>;
  static constexpr Matrix kIdentity{1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0};

  explicit GpuColorMatrixFilter(const Matrix& matrix = kIdentity) : matrix_(matrix) {}

  const Matrix& matrix() const { return matrix_; }
  void setMatrix(const Matrix& m) { matrix_ = m; }
  void reset() { matrix_ = kIdentity; }
  // Applies `m` after the present matrix.
  void concat(const Matrix& m);
  // Adds value x 255 to red, green and blue.
  void adjustBrightness(double value);
  // Scales the channels by 1 + value about the middle grey.
  void adjustContrast(double value);
  // -1 grey, 0 unchanged, above 0 more saturated.
  void adjustSaturation(double value);
  // Turns the hue by value x 180 degrees.
  void adjustHue(double value);

  // Filters straight-alpha 0xAARRGGBB pixels in place.
  void apply(std::uint32_t* pixels, std::size_t count) const;
  std::uint32_t apply(std::uint32_t argb) const;

 private:
  Matrix matrix_;
};

}  // namespace runtime
