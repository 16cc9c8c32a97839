/*
 * Works out the terrain of a level document: which tiles each room stacks in its cells, which wall
 * rooms stand in the empty cells around them, and where solid ground lies. The LevelTerrain
 * constructor does this work in a fixed order, since walls are derived from the finished rooms and
 * the solid tiles from both. Point and circle queries then look up the solid tiles near the asked
 * place in a map keyed by world cell and test them against their shape outlines.
 */
#include "levels/LevelGeometry.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "levels/LevelVocabulary.h"
#include "tavik/platform/constatns/TK_TileShape.h"
#include "tavik/platform/constatns/TK_TileShapePoints.h"

namespace leveltools {
namespace {

const std::vector<std::string> kNoCodes;

// LevelTerrain stores only codes that pass here, which lets later code read the letters of a
// stored code without checking its length.
bool loads(const std::string& code) {
  return code.size() == 3 && isRegisteredMaterial(code[0]) && code[0] != 'B';
}

// Squared distance from p to the segment ab.
double segmentDistance2(double px, double py, double ax, double ay, double bx, double by) {
  double dx = bx - ax, dy = by - ay;
  double len2 = dx * dx + dy * dy;
  // Clamping keeps the nearest point on the segment. For p (4, 3) and a segment from (10, 0) to
  // (20, 0) t is -0.6 before and 0 after, so the result is 6 * 6 + 3 * 3 = 45. A segment of no
  // length counts as its point a.
  double t = len2 > 0 ? std::clamp(((px - ax) * dx + (py - ay) * dy) / len2, 0.0, 1.0) : 0.0;
  double cx = ax + t * dx - px, cy = ay + t * dy - py;
  return cx * cx + cy * cy;
}

}  // namespace

std::uint32_t shapeOfCode(const std::string& code) {
  if (code.size() != 3) return 0;
  auto shape = shapeOfLetter(code[1]);
  // The upper bound matters because the result is used to index TK_TileShapePoints::POINTS without
  // another check.
  return shape && *shape < tavik::TK_TileShape::TOTAL_SHAPES ? *shape : 0;
}

RoomTiles::RoomTiles() : cells_(ROOM_COLS * ROOM_ROWS) {}

void RoomTiles::add(std::uint32_t col, std::uint32_t row, std::string code) {
  if (col < ROOM_COLS && row < ROOM_ROWS) cells_[col * ROOM_ROWS + row].push_back(std::move(code));
}

const std::vector<std::string>& RoomTiles::at(std::uint32_t col, std::uint32_t row) const {
  return col < ROOM_COLS && row < ROOM_ROWS ? cells_[col * ROOM_ROWS + row] : kNoCodes;
}

LevelTerrain::LevelTerrain(const tavik::LevelDocument& document) {
  for (const tavik::LevelRoom& room : document.rooms) {
    // The lookup makes an entry even for a room with no tiles, so that buildWalls sees the cell as
    // taken and puts no wall room there.
    RoomTiles& tiles = rooms_[{room.col, room.row}];
    for (const tavik::LevelTile& tile : room.tiles)
      if (loads(tile.code)) tiles.add(tile.col, tile.row, tile.code);
  }
  buildWalls(document.cols, document.rows);
  for (const auto& [cell, tiles] : rooms_)
    for (std::uint32_t c = 0; c < ROOM_COLS; ++c)
      for (std::uint32_t r = 0; r < ROOM_ROWS; ++r)
        for (const std::string& code : tiles.at(c, r)) {
          const MaterialRule* material = findMaterial(code[0]);
          bool solid = material ? material->solid : code[0] == 'A';
          std::uint32_t shape = shapeOfCode(code);
          if (solid && shape != 0) addSolid(cell.col * ROOM_WIDTH + c * CELL, cell.row * ROOM_HEIGHT + r * CELL, shape);
        }
  for (const WallRoom& wall : walls_)
    for (const CellRef& t : wall.tiles)
      addSolid(wall.cell.col * ROOM_WIDTH + t.col * CELL, wall.cell.row * ROOM_HEIGHT + t.row * CELL,
               tavik::TK_TileShape::ADV_RC);
}

const RoomTiles& LevelTerrain::room(CellRef cell) const {
  static const RoomTiles none;
  auto it = rooms_.find(cell);
  return it == rooms_.end() ? none : it->second;
}

void LevelTerrain::addSolid(double left, double top, std::uint32_t shape) {
  WorldCell cell{static_cast<std::int64_t>(std::floor(left / CELL)), static_cast<std::int64_t>(std::floor(top / CELL))};
  solid_[cell].push_back({left, top, shape});
}

void LevelTerrain::buildWalls(std::uint32_t cols, std::uint32_t rows) {
  const std::uint32_t lastCol = ROOM_COLS - 1, lastRow = ROOM_ROWS - 1;
  // Coordinates are signed so that the neighbour before column or row 0 is -1 and gives null
  // instead of wrapping round. Only rooms_ is asked, so wall rooms already added never count as
  // neighbours.
  auto room = [&](std::int64_t c, std::int64_t r) -> const RoomTiles* {
    if (c < 0 || r < 0 || c >= cols || r >= rows) return nullptr;
    auto it = rooms_.find({static_cast<std::uint32_t>(c), static_cast<std::uint32_t>(r)});
    return it == rooms_.end() ? nullptr : &it->second;
  };
  for (std::uint32_t c = 0; c < cols; ++c)
    for (std::uint32_t r = 0; r < rows; ++r) {
      if (room(c, r)) continue;
      WallRoom wall{{c, r}, {}};
      if (const RoomTiles* above = room(c, std::int64_t(r) - 1))
        for (std::uint32_t i = 0; i < ROOM_COLS; ++i)
          if (above->has(i, lastRow)) wall.tiles.push_back({i, 0});
      if (const RoomTiles* below = room(c, std::int64_t(r) + 1))
        for (std::uint32_t i = 0; i < ROOM_COLS; ++i)
          if (below->has(i, 0)) wall.tiles.push_back({i, lastRow});
      if (const RoomTiles* left = room(std::int64_t(c) - 1, r))
        for (std::uint32_t i = 0; i < ROOM_ROWS; ++i)
          if (left->has(lastCol, i)) wall.tiles.push_back({0, i});
      if (const RoomTiles* right = room(std::int64_t(c) + 1, r))
        for (std::uint32_t i = 0; i < ROOM_ROWS; ++i)
          if (right->has(0, i)) wall.tiles.push_back({lastCol, i});
      if (!wall.tiles.empty()) walls_.push_back(std::move(wall));
    }
}

std::vector<const LevelTerrain::SolidTile*> LevelTerrain::solidNear(double x, double y, double radius) const {
  std::vector<const SolidTile*> out;
  const auto first = [](double v) { return static_cast<std::int64_t>(std::floor(v / CELL)); };
  for (std::int64_t c = first(x - radius); c <= first(x + radius); ++c)
    for (std::int64_t r = first(y - radius); r <= first(y + radius); ++r) {
      auto it = solid_.find({c, r});
      if (it == solid_.end()) continue;
      for (const SolidTile& t : it->second)
        if (x + radius >= t.left && x - radius <= t.left + CELL && y + radius >= t.top && y - radius <= t.top + CELL)
          out.push_back(&t);
    }
  return out;
}

bool LevelTerrain::solidAt(double x, double y) const {
  for (const SolidTile* t : solidNear(x, y, 0)) {
    auto ring = tavik::TK_TileShapePoints::POINTS[t->shape].view();
    // Rings run clockwise on screen (y down): inside lies right of every edge.
    bool inside = true;
    // The cross product is negative when the point lies left of the edge, which is outside. For a
    // top edge from (0, 0) to (70, 0) the point (35, 10) gives 700 and (35, -5) gives -350. Zero,
    // a point on the edge, counts as inside. The test holds for convex rings only.
    for (std::size_t i = 0; i < ring.size() && inside; ++i) {
      const auto& a = ring[i];
      const auto& b = ring[(i + 1) % ring.size()];
      double ax = t->left + a.x * CELL, ay = t->top + a.y * CELL;
      double bx = t->left + b.x * CELL, by = t->top + b.y * CELL;
      if ((bx - ax) * (y - ay) - (by - ay) * (x - ax) < 0) inside = false;
    }
    if (inside) return true;
  }
  return false;
}

bool LevelTerrain::circleInSolid(double x, double y, double radius, double tolerance) const {
  // A circle deep inside a tile may reach none of its edges, so the centre is tested first.
  if (solidAt(x, y)) return true;
  const double reach = radius - tolerance;
  // Without this return a negative reach would turn positive when squared and report false hits.
  if (reach <= 0) return false;
  for (const SolidTile* t : solidNear(x, y, radius)) {
    auto ring = tavik::TK_TileShapePoints::POINTS[t->shape].view();
    for (std::size_t i = 0; i < ring.size(); ++i) {
      const auto& a = ring[i];
      const auto& b = ring[(i + 1) % ring.size()];
      if (segmentDistance2(x, y, t->left + a.x * CELL, t->top + a.y * CELL, t->left + b.x * CELL,
                           t->top + b.y * CELL) < reach * reach)
        return true;
    }
  }
  return false;
}

}  // namespace leveltools
