/*
 * Builds, combines and inverts 2D affine transforms. scale, rotate and box work through concat,
 * which applies the new transform after the existing one, so scaling by 2 also turns a tx of 10
 * into 20.
 */
#include "runtime/Matrix.h"

#include <algorithm>
#include <cmath>

namespace runtime {

Matrix Matrix::rotationRad(double angle) {
  double cs = std::cos(angle), sn = std::sin(angle);
  return {cs, sn, -sn, cs, 0, 0};
}

Matrix Matrix::box(double sx, double sy, double angle, double x, double y) {
  Matrix m = scaling(sx, sy);
  m.rotate(angle);
  m.translate(x, y);
  return m;
}

void Matrix::concat(const Matrix& n) {
  // Built aside because each formula needs the old fields, and n may be this same matrix.
  Matrix r;
  r.a = a * n.a + b * n.c;
  r.b = a * n.b + b * n.d;
  r.c = c * n.a + d * n.c;
  r.d = c * n.b + d * n.d;
  r.tx = tx * n.a + ty * n.c + n.tx;
  r.ty = tx * n.b + ty * n.d + n.ty;
  *this = r;
}

void Matrix::scale(double sx, double sy) { concat(scaling(sx, sy)); }
void Matrix::rotate(double angle) { concat(rotationRad(angle)); }

bool Matrix::invert() {
  double det = determinant();
  if (det == 0 || !std::isfinite(det)) {
    *this = Matrix{};
    return false;
  }
  // For a = 2, d = 4, tx = 6 the determinant is 8, giving a = 0.5 and tx = -24 / 8 = -3.
  Matrix r;
  r.a = d / det;
  r.b = -b / det;
  r.c = -c / det;
  r.d = a / det;
  r.tx = (c * ty - d * tx) / det;
  r.ty = (b * tx - a * ty) / det;
  *this = r;
  return true;
}

Rectangle Matrix::transformRect(const Rectangle& r) const {
  Point p[4] = {transformPoint({r.x, r.y}), transformPoint({r.right(), r.y}),
                transformPoint({r.x, r.bottom()}), transformPoint({r.right(), r.bottom()})};
  // Rotation or mirroring can reorder the corners: x from 0 to 10 scaled by -1 gives left -10,
  // width 10.
  double l = p[0].x, t = p[0].y, rr = p[0].x, bb = p[0].y;
  for (int i = 1; i < 4; ++i) {
    l = std::min(l, p[i].x);
    t = std::min(t, p[i].y);
    rr = std::max(rr, p[i].x);
    bb = std::max(bb, p[i].y);
  }
  return {l, t, rr - l, bb - t};
}

bool Matrix::drawable() const {
  double det = determinant();
  return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d) && std::isfinite(tx) &&
         std::isfinite(ty) && std::isfinite(det) && std::fabs(det) > 1e-12;
}

}  // namespace runtime
