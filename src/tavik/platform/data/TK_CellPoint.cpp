/*
 * Makes and fills pooled grid cells from real coordinates. The initializer given to the pool runs
 * setValues(), so a reused record starts with no trace of its earlier cell.
 */
#include "tavik/platform/data/TK_CellPoint.h"

#include <algorithm>

#include "runtime/Numbers.h"

namespace tavik {

TK_CellPoint* TK_CellPoint::create(double col, double row) {
  return acquire([&](TK_CellPoint& c) { c.setValues(col, row); });
}

void TK_CellPoint::setValues(double c, double r) {
  // 2.9 becomes 2 and -3 becomes 0.
  col = std::max(0, runtime::toInt32(c));
  row = std::max(0, runtime::toInt32(r));
}

void TK_CellPoint::setCell(double c, double r) {
  col = runtime::toInt32(c);
  row = runtime::toInt32(r);
}

TK_CellPoint* TK_CellPoint::clone() const { return create(col, row); }

std::string TK_CellPoint::toString() const {
  return "TK_Cell [" + std::to_string(col) + ", " + std::to_string(row) + "]";
}

}  // namespace tavik
