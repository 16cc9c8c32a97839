/*
 * Describes a border edge of a cell by two corner slot numbers. Points are looked up on every
 * call, so a point replaced in a slot shows at once in each side using that slot.
 */
#include "tavik/platform/map/composer/TK_Side.h"

#include "tavik/platform/map/composer/TK_Cell.h"

namespace tavik::composer {

TK_Side* TK_Side::create(TK_Cell* cell, std::int32_t indexA, std::int32_t indexB) {
  return acquire([&](TK_Side& side) { side.constructor(cell, indexA, indexB); });
}

void TK_Side::constructor(TK_Cell* c, std::int32_t a, std::int32_t b) {
  cell = c;
  indexA = a;
  indexB = b;
}

TK_Point* TK_Side::pointA() const { return cell ? cell->getPoint(indexA) : nullptr; }
TK_Point* TK_Side::pointB() const { return cell ? cell->getPoint(indexB) : nullptr; }

void TK_Side::setPointA(TK_Point* point) {
  if (cell) cell->setPoint(indexA, point);
}

void TK_Side::setPointB(TK_Point* point) {
  if (cell) cell->setPoint(indexB, point);
}

// The cell's pointer to this side is not cleared here; the caller must do that.
void TK_Side::dispose() {
  if (isPooled()) return;
  indexA = indexB = 0;
  cell = nullptr;
  release();
}

}  // namespace tavik::composer
