#pragma once
#include <cstdint>

#include "tavik/platform/pools/Pooled.h"

namespace tavik::composer {

class TK_Cell;
class TK_Point;

// An open side of a cell: an edge of the cell's own ring on the cell's border that has not been
// joined yet. It holds corner slot numbers (0-3) of its cell, not points: pointA and pointB read
// or write the slot at the moment of use, so a point put into the slot by a join is read from
// then on. Pooled: create() and dispose(); the cell owns its open sides.
class TK_Side : public Pooled<TK_Side> {
 public:
  static TK_Side* create(TK_Cell* cell, std::int32_t indexA, std::int32_t indexB);
  // The pool hook: the owner and the two slots.
  void constructor(TK_Cell* cell, std::int32_t indexA, std::int32_t indexB);
  // Slots 0 to 3; null for any other slot number (and without a cell).
  TK_Point* pointA() const;
  TK_Point* pointB() const;
  // Writing a slot outside 0 to 3 does nothing.
  void setPointA(TK_Point* point);
  void setPointB(TK_Point* point);
  // Slots to 0, no cell, back to the pool; a second call does nothing.
  void dispose();

  TK_Cell* cell = nullptr;
  std::int32_t indexA = 0;
  std::int32_t indexB = 0;

 private:
  friend class Pooled<TK_Side>;
  TK_Side() = default;
};

}  // namespace tavik::composer
