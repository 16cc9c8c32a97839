#pragma once
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "runtime/Point.h"
#include "tavik/platform/constatns/TK_TileShapePoints.h"

namespace tavik {

namespace detail {
constexpr TK_TileShapePoints::Ring textureRow(const TK_TileShapePoints::Ring& ring) {
  if (ring.count != 4) return ring;
  return {4, {ring.points[0], ring.points[1], ring.points[3], ring.points[2]}};
}
template <std::size_t... I>
constexpr std::array<TK_TileShapePoints::Ring, sizeof...(I)> textureRows(std::index_sequence<I...>) {
  return {textureRow(TK_TileShapePoints::POINTS[I])...};
}
}  // namespace detail

// The texture corner points of the tile shapes 0-33 in unit coordinates, for the GPU compound
// tile view: a triangle repeats its ring; a quad takes its ring's points first, second, fourth,
// third (the corner order of a quad drawn as a strip). Row 0 is empty; there is no row for 34.
class TK_TileTexturePoints {
 public:
  static constexpr std::uint32_t TOTAL_ROWS = 34;
  static constexpr std::array<TK_TileShapePoints::Ring, TOTAL_ROWS> POINTS =
      detail::textureRows(std::make_index_sequence<TOTAL_ROWS>());

  // The row scaled to `cellSize` px. Code 34 (a full square) takes the row of RC1; code 0 and
  // codes of 35 or more give no points.
  static std::vector<runtime::Point> getShapePoints(std::uint32_t shapeIndex, double cellSize);
};

}  // namespace tavik
