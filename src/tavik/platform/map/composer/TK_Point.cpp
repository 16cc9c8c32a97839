/*
 * Hands out pooled ring points with no links; whoever builds the ring must set `next` and `prev`
 * on both neighbours.
 */
#include "tavik/platform/map/composer/TK_Point.h"

#include "tavik/platform/utils/numberToString.h"

namespace tavik::composer {

TK_Point* TK_Point::create(double x, double y) {
  return acquire([&](TK_Point& p) {
    p.x = x;
    p.y = y;
    p.next = p.prev = nullptr;
  });
}

void TK_Point::dispose() {
  if (isPooled()) return;
  next = prev = nullptr;
  release();
}

std::string TK_Point::toString() const {
  return "Point[" + numberToString(x) + "," + numberToString(y) + "]";
}

}  // namespace tavik::composer
