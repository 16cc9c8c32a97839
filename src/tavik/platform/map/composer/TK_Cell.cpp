/*
 * Turns one tile into a ring of linked corner points moved to its map place, and records the ring
 * edges that lie on the tile's borders as open sides. Sides keep corner slot numbers and look
 * their points up through the cell, so a setPoint() call also changes what the sides see. Disposal
 * gives the sides back but only forgets the points, because joins can link them into a ring that
 * spans other cells.
 */
#include "tavik/platform/map/composer/TK_Cell.h"

#include "tavik/platform/constatns/TK_TileShapePoints.h"
#include "tavik/platform/map/TK_Tile.h"
#include "tavik/platform/map/composer/TK_Point.h"
#include "tavik/platform/map/composer/TK_Side.h"

namespace tavik::composer {

TK_Cell* TK_Cell::create(TK_Tile* tile) {
  return acquire([&](TK_Cell& cell) { cell.constructor(tile); });
}

// Leaves `added`, `polygon`, the neighbours and unmatched sides untouched, so a reused cell
// depends on dispose() having cleared them.
void TK_Cell::constructor(TK_Tile* t) {
  tile = t;
  col = t ? t->globalCol : 0;
  row = t ? t->globalRow : 0;
  pointCount_ = 0;
  if (!t || t->shapeIndex == 0 || t->shapeIndex >= TK_TileShape::TOTAL_SHAPES) return;
  const TK_TileShapePoints::Ring& ring = TK_TileShapePoints::POINTS[t->shapeIndex];
  const std::uint32_t n = ring.count;
  std::array<TK_Point*, 4> points{};
  for (std::uint32_t i = 0; i < n; ++i) points[i] = TK_Point::create(ring.points[i].x, ring.points[i].y);
  for (std::uint32_t i = 0; i < n; ++i) {
    points[i]->next = points[(i + 1) % n];
    points[i]->prev = points[(i + n - 1) % n];
  }
  for (std::uint32_t i = 0; i < n; ++i) {
    std::uint32_t j = (i + 1) % n;
    const runtime::Point& a = ring.points[i];
    const runtime::Point& b = ring.points[j];
    auto ia = static_cast<std::int32_t>(i), ib = static_cast<std::int32_t>(j);
    // An edge is open only when both ends lie on the same border of the unit tile: (0,0)-(1,0) has
    // y 0 twice and becomes the top side, while a diagonal (1,0)-(0,1) gives no side.
    if (a.x == b.x) {
      if (a.x == 0) leftSide = TK_Side::create(this, ia, ib);
      if (a.x == 1) rightSide = TK_Side::create(this, ia, ib);
    }
    if (a.y == b.y) {
      if (a.y == 0) topSide = TK_Side::create(this, ia, ib);
      if (a.y == 1) bottomSide = TK_Side::create(this, ia, ib);
    }
  }
  for (std::uint32_t i = 0; i < n; ++i) {
    // With col 5 a corner at x 1 moves to 6, the value x 0 gets in the cell at col 6; joins rely
    // on such equal values.
    points[i]->x += col;
    points[i]->y += row;
  }
  point_1 = points[0];
  point_2 = points[1];
  point_3 = points[2];
  point_4 = points[3];
  pointCount_ = n;
}

TK_Point* TK_Cell::getPoint(std::int32_t index) const {
  switch (index) {
    case 0: return point_1;
    case 1: return point_2;
    case 2: return point_3;
    case 3: return point_4;
    default: return nullptr;
  }
}

void TK_Cell::setPoint(std::int32_t index, TK_Point* point) {
  switch (index) {
    case 0: point_1 = point; break;
    case 1: point_2 = point; break;
    case 2: point_3 = point; break;
    case 3: point_4 = point; break;
    default: break;
  }
}

void TK_Cell::dispose() {
  if (isPooled()) return;
  for (TK_Side** side : {&leftSide, &rightSide, &topSide, &bottomSide}) {
    if (*side) (*side)->dispose();
    *side = nullptr;
  }
  added = false;
  polygon = nullptr;
  tile = nullptr;
  point_1 = point_2 = point_3 = point_4 = nullptr;
  leftCell = rightCell = topCell = bottomCell = nullptr;
  col = row = 0;
  pointCount_ = 0;
  release();
}

std::string TK_Cell::toString() const { return "Cell[" + std::to_string(col) + "-" + std::to_string(row) + "]"; }

}  // namespace tavik::composer
