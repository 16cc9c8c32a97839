#pragma once
#include <cstdint>
#include <string>

#include "tavik/platform/pools/Pooled.h"

namespace tavik {

// A grid cell (column, row). create() and setValues() cut reals toward zero and raise negative
// values to 0; setCell() stores them as given. Pooled: create() and dispose().
class TK_CellPoint : public Pooled<TK_CellPoint> {
 public:
  static TK_CellPoint* create(double col = 0, double row = 0);
  void setValues(double col, double row);
  void setCell(double col, double row);
  // A record from create() with the same cell.
  TK_CellPoint* clone() const;
  bool isEqual(const TK_CellPoint& cell) const { return col == cell.col && row == cell.row; }
  // Returns the record to the pool as it is; a second call does nothing.
  void dispose() { release(); }
  std::string toString() const;

  std::int32_t col = 0;
  std::int32_t row = 0;

 private:
  friend class Pooled<TK_CellPoint>;
  TK_CellPoint() = default;
};

}  // namespace tavik
