#pragma once
#include "runtime/Point.h"
#include "runtime/Rectangle.h"

namespace runtime {

// A 2D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty (y grows downwards, so a
// positive angle turns clockwise on screen). Angles in radians.
struct Matrix {
  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static Matrix translation(double x, double y) { return {1, 0, 0, 1, x, y}; }
  static Matrix scaling(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
  static Matrix rotationRad(double angle);
  // Scale, then rotate, then translate.
  static Matrix box(double sx, double sy, double angle, double x, double y);

  // This transform followed by `next` (this = this then next).
  void concat(const Matrix& next);
  Matrix then(const Matrix& next) const {
    Matrix m = *this;
    m.concat(next);
    return m;
  }
  void translate(double x, double y) { tx += x; ty += y; }
  void scale(double sx, double sy);
  void rotate(double angle);
  // Inverts in place; a singular matrix becomes the identity and the call returns false.
  bool invert();
  Matrix inverted() const {
    Matrix m = *this;
    m.invert();
    return m;
  }

  Point transformPoint(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Point deltaTransformPoint(Point p) const { return {a * p.x + c * p.y, b * p.x + d * p.y}; }
  // The bounding box of the transformed rectangle.
  Rectangle transformRect(const Rectangle& r) const;

  double determinant() const { return a * d - b * c; }
  // Finite and not singular: safe to draw through.
  bool drawable() const;
  bool isIdentity() const { return a == 1 && b == 0 && c == 0 && d == 1 && tx == 0 && ty == 0; }
  bool operator==(const Matrix&) const = default;
};

}  // namespace runtime
