#pragma once
#include <cstdint>
#include <string>

#include "tavik/platform/pools/Pooled.h"

namespace tavik {

// A range of grid cells, inclusive at both ends, with the limits that setColsRange() and
// setRowsRange() apply. Pooled: create() hands out a reset record; dispose() returns it.
class TK_CellBounds : public Pooled<TK_CellBounds> {
 public:
  static TK_CellBounds* create();

  // Range 0, limits 0 to 2147483647.
  void reset();
  // The four range fields are equal (the limits are not compared).
  bool isEqual(const TK_CellBounds& bounds) const;
  bool cellInBounds(double col, double row) const;
  // Clamps the first value up to the minimum and the last down to the maximum, then stores both.
  void setColsRange(double firstCol, double lastCol);
  void setRowsRange(double firstRow, double lastRow);
  std::int32_t width() const { return lastCol - firstCol + 1; }
  std::int32_t height() const { return lastRow - firstRow + 1; }
  // Returns the record to the pool as it is; a second call does nothing.
  void dispose() { release(); }
  std::string toString() const;

  std::int32_t firstCol = 0, lastCol = 0, firstRow = 0, lastRow = 0;
  std::int32_t minCol = 0, minRow = 0, maxCol = 0, maxRow = 0;

 private:
  friend class Pooled<TK_CellBounds>;
  TK_CellBounds() = default;
};

}  // namespace tavik
