#pragma once
#include <cstdint>
#include <map>
#include <string>

namespace tavik {
class TK_Core;
class TK_Map;
class TK_Material;
class TK_Room;
}  // namespace tavik

namespace script {

// Closes the open edges of a level: every empty slot of the map grid beside a level room (above,
// below, left or right; not diagonally) gets a disabled wall room with a full-cell ground tile
// (the core's material 0, shape ADV_RC, variant (column + row) mod 3) opposite each border cell
// of that neighbour that holds any tile; a slot whose neighbours show no such cell stays empty.
// Wall rooms never count as neighbours, so the result does not depend on the order of the
// slots. Made per level with the engine core and run once, after the level is loaded and the
// map's own tile physics is built: it builds the physics of the rooms it adds itself.
class WallBuilder {
 public:
  // The core's map, its material 0 and the room size of its map options.
  explicit WallBuilder(tavik::TK_Core& core);

  // Adds the wall rooms (slots column by column, top row first) and builds their tile physics as
  // the map does for one room.
  void rebuildMap();

 private:
  void tryToCreateRoom(std::int32_t col, std::int32_t row);
  // A level room at that slot (not a wall room of this run), or null.
  tavik::TK_Room* neighbour(std::int64_t col, std::int64_t row) const;
  tavik::TK_Room* createRoom(std::int32_t col, std::int32_t row);
  void createGround(tavik::TK_Room* room, std::int32_t col, std::int32_t row);
  // The cell holds any tile, whatever its material.
  static bool existGround(const tavik::TK_Room* room, std::int32_t col, std::int32_t row);

  tavik::TK_Map* map;
  std::int32_t roomCols;
  std::int32_t roomRows;
  tavik::TK_Material* material;
  // The wall rooms of the current run by room id ("col:row").
  std::map<std::string, tavik::TK_Room*> addedRooms;
};

}  // namespace script
