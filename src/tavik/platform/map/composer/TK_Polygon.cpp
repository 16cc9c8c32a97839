/*
 * Holds one traced group of cells and measures its outline ring; cells and points are not released
 * here, only the references to them are dropped.
 */
#include "tavik/platform/map/composer/TK_Polygon.h"

#include "tavik/platform/map/composer/TK_Point.h"

namespace tavik::composer {

TK_Polygon* TK_Polygon::create(TK_Point* firstPoint, TK_Material* material) {
  return acquire([&](TK_Polygon& polygon) {
    polygon.firstPoint = firstPoint;
    polygon.material = material;
    polygon.cells.clear();
  });
}

std::uint32_t TK_Polygon::length(std::uint32_t limit) const {
  if (!firstPoint) return 1;
  std::uint32_t count = 1;
  for (const TK_Point* p = firstPoint->next; p && p != firstPoint; p = p->next) {
    // Ends the walk on a ring that loops without meeting `firstPoint`: limit 4 gives 5 there,
    // while a closed ring of 4 points gives 4.
    if (count > limit) return count;
    ++count;
  }
  return count;
}

void TK_Polygon::dispose() {
  cells.clear();
  firstPoint = nullptr;
  material = nullptr;
}

void TK_Polygon::recycle() {
  if (isPooled()) return;
  dispose();
  release();
}

}  // namespace tavik::composer
