/*
 * Turns a tile shape code into that shape's corner points at the given cell size.
 */
#include "tavik/platform/constatns/TK_TileTexturePoints.h"

namespace tavik {

std::vector<runtime::Point> TK_TileTexturePoints::getShapePoints(std::uint32_t shapeIndex, double cellSize) {
  // Has to precede the range check, which would return nothing for 34.
  if (shapeIndex == TK_TileShape::ADV_RC) shapeIndex = TK_TileShape::RC1;
  std::vector<runtime::Point> out;
  if (shapeIndex >= TOTAL_ROWS) return out;
  for (const runtime::Point& p : POINTS[shapeIndex].view()) out.push_back({p.x * cellSize, p.y * cellSize});
  return out;
}

}  // namespace tavik
