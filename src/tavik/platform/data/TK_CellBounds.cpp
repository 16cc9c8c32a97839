/*
 * Keeps inclusive cell ranges within limits held in the same record. Limits must be set before a
 * range, since changing them later does not clamp a stored range again.
 */
#include "tavik/platform/data/TK_CellBounds.h"

#include <algorithm>
#include <limits>

#include "runtime/Numbers.h"

namespace tavik {

using runtime::toInt32;

TK_CellBounds* TK_CellBounds::create() {
  return acquire([](TK_CellBounds& b) { b.reset(); });
}

void TK_CellBounds::reset() {
  firstCol = lastCol = firstRow = lastRow = 0;
  minCol = minRow = 0;
  maxCol = maxRow = std::numeric_limits<std::int32_t>::max();
}

bool TK_CellBounds::isEqual(const TK_CellBounds& b) const {
  return firstCol == b.firstCol && lastCol == b.lastCol && firstRow == b.firstRow && lastRow == b.lastRow;
}

bool TK_CellBounds::cellInBounds(double col, double row) const {
  // Held in 64 bits so that an unsigned value above 2147483647 stays beyond lastCol instead of
  // turning negative.
  std::int64_t c = runtime::toUint32(col), r = runtime::toUint32(row);
  return firstCol <= c && c <= lastCol && firstRow <= r && r <= lastRow;
}

// With limits 0 to 9, -2 to 12 becomes 0 to 9; 12 to 15 becomes 12 to 9, an empty range that no
// cell matches.
void TK_CellBounds::setColsRange(double first, double last) {
  firstCol = std::max(toInt32(first), minCol);
  lastCol = std::min(toInt32(last), maxCol);
}

void TK_CellBounds::setRowsRange(double first, double last) {
  firstRow = std::max(toInt32(first), minRow);
  lastRow = std::min(toInt32(last), maxRow);
}

std::string TK_CellBounds::toString() const {
  return "TK_CellBounds[" + std::to_string(firstCol) + ":" + std::to_string(firstRow) + ", " +
         std::to_string(lastCol) + ":" + std::to_string(lastRow) + "]";
}

}  // namespace tavik
