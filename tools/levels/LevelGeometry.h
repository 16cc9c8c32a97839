#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tavik/platform/utils/LevelDocument.h"

// What a level document makes of the world's terrain, worked out from the document alone:
// the tile stacks of every room, the disabled wall rooms that the game's wall builder adds
// after loading, and which points of the world lie inside solid ground.
namespace leveltools {

struct CellRef {
  std::uint32_t col = 0, row = 0;
  bool operator<(const CellRef& o) const { return col != o.col ? col < o.col : row < o.row; }
  bool operator==(const CellRef& o) const { return col == o.col && row == o.row; }
};

// The tile codes of one room, cell by cell, bottom of each stack first. Codes of a letter
// that names no material, or the hidden one (B), are left out, as the loader leaves them.
class RoomTiles {
 public:
  RoomTiles();
  void add(std::uint32_t col, std::uint32_t row, std::string code);
  const std::vector<std::string>& at(std::uint32_t col, std::uint32_t row) const;
  bool has(std::uint32_t col, std::uint32_t row) const { return !at(col, row).empty(); }

 private:
  std::vector<std::vector<std::string>> cells_;  // [col * ROOM_ROWS + row]
};

// A room the wall builder adds: its cell and its wall tiles (cell in the room, once per
// neighbour that asks for it, so a corner cell may appear twice).
struct WallRoom {
  CellRef cell;
  std::vector<CellRef> tiles;
};

class LevelTerrain {
 public:
  explicit LevelTerrain(const tavik::LevelDocument& document);

  const std::map<CellRef, RoomTiles>& rooms() const { return rooms_; }
  // The tiles of the room in the cell; no tiles where the document has no room.
  const RoomTiles& room(CellRef cell) const;
  // The wall rooms, grid column by column and top down within a column, as the builder adds
  // them: an empty cell beside a level room whose facing edge holds tiles gets a wall tile
  // opposite each such edge cell; rooms it adds are no neighbours.
  const std::vector<WallRoom>& wallRooms() const { return walls_; }

  // Whether the world point (px) lies inside a tile of a solid material (a wall tile included).
  bool solidAt(double x, double y) const;
  // Whether a circle reaches more than `tolerance` px into solid ground.
  bool circleInSolid(double x, double y, double radius, double tolerance = 0.5) const;

 private:
  struct SolidTile {
    double left, top;  // world px
    std::uint32_t shape;
  };
  using WorldCell = std::pair<std::int64_t, std::int64_t>;  // world column and row of 70 px cells
  void buildWalls(std::uint32_t cols, std::uint32_t rows);
  void addSolid(double left, double top, std::uint32_t shape);
  std::vector<const SolidTile*> solidNear(double x, double y, double radius) const;

  std::map<CellRef, RoomTiles> rooms_;
  std::vector<WallRoom> walls_;
  std::map<WorldCell, std::vector<SolidTile>> solid_;
};

// The tile shape of a three-letter code and its material letter; shape 0 for a bad code.
std::uint32_t shapeOfCode(const std::string& code);

}  // namespace leveltools
