#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "tavik/platform/pools/Pooled.h"

namespace tavik {
class TK_Tile;
}

namespace tavik::composer {

class TK_Point;
class TK_Polygon;
class TK_Side;

// One tile of a composing pass on the pass's grid: its map cell, the points of its shape's ring
// in map cell units (corner slots 0-3, in the shape table's order), its open sides on the four
// borders and its neighbours of the same pass. Pooled: create() and dispose(). The cell owns its
// open sides; its points belong to the pass that made them (the cell does not release them).
class TK_Cell : public Pooled<TK_Cell> {
 public:
  static TK_Cell* create(TK_Tile* tile);
  // The pool hook: the tile's map cell, the ring of its shape moved to that cell, linked, and
  // the open sides; a tile of shape 0 (or past the shape table) gets no points and no sides.
  void constructor(TK_Tile* tile);
  // Slots 0 to 3; null for any other number. setPoint ignores other numbers.
  TK_Point* getPoint(std::int32_t index) const;
  void setPoint(std::int32_t index, TK_Point* point);
  // Releases the remaining sides, clears the flags, slots and neighbours, back to the pool; a
  // second call does nothing.
  void dispose();
  // "Cell[" col "-" row "]".
  std::string toString() const;
  // The number of points of the cell's own ring (0, 3 or 4).
  std::uint32_t pointCount() const { return pointCount_; }

  std::uint32_t col = 0;
  std::uint32_t row = 0;
  bool added = false;
  TK_Tile* tile = nullptr;
  TK_Polygon* polygon = nullptr;
  TK_Cell* leftCell = nullptr;
  TK_Cell* rightCell = nullptr;
  TK_Cell* topCell = nullptr;
  TK_Cell* bottomCell = nullptr;
  TK_Point* point_1 = nullptr;
  TK_Point* point_2 = nullptr;
  TK_Point* point_3 = nullptr;
  TK_Point* point_4 = nullptr;
  TK_Side* leftSide = nullptr;
  TK_Side* rightSide = nullptr;
  TK_Side* topSide = nullptr;
  TK_Side* bottomSide = nullptr;

 private:
  friend class Pooled<TK_Cell>;
  TK_Cell() = default;
  std::uint32_t pointCount_ = 0;
};

}  // namespace tavik::composer
