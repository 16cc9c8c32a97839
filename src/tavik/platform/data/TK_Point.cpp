/*
 * Fills a pooled point by overwriting both coordinates, since dispose() leaves the old values in
 * the record.
 */
#include "tavik/platform/data/TK_Point.h"

#include "runtime/Numbers.h"

namespace tavik {

TK_Point* TK_Point::create(double x, double y) {
  return acquire([&](TK_Point& p) {
    p.x = runtime::toInt32(x);
    p.y = runtime::toInt32(y);
  });
}

std::string TK_Point::toString() const {
  return "TE_Point [" + std::to_string(x) + ", " + std::to_string(y) + "]";
}

}  // namespace tavik
