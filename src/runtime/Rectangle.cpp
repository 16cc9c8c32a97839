/*
 * Works on edges: takes the outer or inner ones, then turns them back into a corner and size.
 */
#include "runtime/Rectangle.h"

#include <algorithm>

namespace runtime {

Rectangle Rectangle::united(const Rectangle& o) const {
  if (o.isEmpty()) return *this;
  if (isEmpty()) return o;
  double l = std::min(x, o.x), t = std::min(y, o.y);
  double r = std::max(right(), o.right()), b = std::max(bottom(), o.bottom());
  return {l, t, r - l, b - t};
}

Rectangle Rectangle::intersection(const Rectangle& o) const {
  double l = std::max(x, o.x), t = std::max(y, o.y);
  double r = std::min(right(), o.right()), b = std::min(bottom(), o.bottom());
  // Rectangles that merely touch, such as 0 to 10 and 10 to 20, give the default empty one.
  if (r <= l || b <= t) return {};
  return {l, t, r - l, b - t};
}

}  // namespace runtime
