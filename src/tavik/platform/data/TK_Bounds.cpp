/*
 * Turns real coordinates into whole-pixel edges, tests those edges for overlap and containment,
 * and returns spent records to their pool. The tests count the edges as inside. The centre is
 * written by setFromRectangle() alone, so it can lag behind edges set another way.
 */
#include "tavik/platform/data/TK_Bounds.h"

#include "runtime/Numbers.h"
#include "tavik/platform/data/TK_Point.h"

namespace tavik {

using runtime::toInt32;

TK_Bounds* TK_Bounds::create() { return acquire(); }

void TK_Bounds::setValues(double l, double r, double t, double b) {
  left = toInt32(l);
  right = toInt32(r);
  top = toInt32(t);
  bottom = toInt32(b);
}

void TK_Bounds::setFromRectangle(const runtime::Rectangle& rect, double x, double y) {
  double l = toInt32(x) + rect.x;
  double t = toInt32(y) + rect.y;
  left = toInt32(l);
  right = toInt32(l + rect.width);
  top = toInt32(t);
  bottom = toInt32(t + rect.height);
  centerX = toInt32(l + rect.width / 2);
  centerY = toInt32(t + rect.height / 2);
}

bool TK_Bounds::cross(const TK_Bounds& b) const {
  return !(b.left > right || b.top > bottom || b.bottom < top || b.right < left);
}

bool TK_Bounds::containsBounds(const TK_Bounds& b) const {
  return left <= b.left && top <= b.top && b.bottom <= bottom && b.right <= right;
}

bool TK_Bounds::containsXY(double x, double y) const {
  // Cutting first lets x 10.9 count as inside when right is 10.
  std::int32_t ix = toInt32(x), iy = toInt32(y);
  return left <= ix && ix <= right && top <= iy && iy <= bottom;
}

bool TK_Bounds::containsPoint(const TK_Point& p) const { return containsXY(p.x, p.y); }

runtime::Rectangle TK_Bounds::getAsRectangle() const {
  runtime::Rectangle r;
  r.x = left;
  r.y = top;
  r.width = width();
  r.height = height();
  return r;
}

void TK_Bounds::clear() { left = right = top = bottom = 0; }

void TK_Bounds::dispose() {
  if (isPooled()) return;
  clear();
  release();
}

std::string TK_Bounds::toString() const {
  return "TK_Bounds [left:" + std::to_string(left) + ", right:" + std::to_string(right) +
         ", top:" + std::to_string(top) + ", bottom:" + std::to_string(bottom) + "]";
}

}  // namespace tavik
