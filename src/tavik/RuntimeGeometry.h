/*
 * Takes the geometry and colour records from the runtime's own headers when the three probed ones
 * are found, and otherwise defines small records of the same names. Point.h and Rectangle.h are
 * included without a probe, so they must exist wherever the other three do.
 */
#pragma once
// The runtime's geometry and colour records the engine's records and helpers are written against.
#if __has_include("runtime/Matrix.h") && __has_include("runtime/ColorTransform.h") && \
    __has_include("runtime/ColorMatrixFilter.h")
#include "runtime/ColorMatrixFilter.h"
#include "runtime/ColorTransform.h"
#include "runtime/Matrix.h"
#include "runtime/Point.h"
#include "runtime/Rectangle.h"
#else
#include <array>

namespace runtime {

struct Point {
  double x = 0;
  double y = 0;
  bool operator==(const Point&) const = default;
};

struct Rectangle {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
  double left() const { return x; }
  double top() const { return y; }
  // Computed on each call: x 10 and width 5 give right 15.
  double right() const { return x + width; }
  double bottom() const { return y + height; }
  bool operator==(const Rectangle&) const = default;
};

struct Matrix {
  // The defaults are the identity: no scaling, skew or shift.
  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  bool operator==(const Matrix&) const = default;
};

struct ColorTransform {
  double redMultiplier = 1, greenMultiplier = 1, blueMultiplier = 1, alphaMultiplier = 1;
  double redOffset = 0, greenOffset = 0, blueOffset = 0, alphaOffset = 0;
  bool operator==(const ColorTransform&) const = default;
};

struct ColorMatrixFilter {
  // Four rows of five; the ones at indexes 0, 6, 12 and 18 make it the identity.
  std::array<double, 20> matrix{1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0};
  ColorMatrixFilter() = default;
  explicit ColorMatrixFilter(const std::array<double, 20>& m) : matrix(m) {}
  bool operator==(const ColorMatrixFilter&) const = default;
};

}  // namespace runtime
#endif
