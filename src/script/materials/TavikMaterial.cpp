/*
 * Finds a neighbouring tile by shifting the cell, carrying what leaves the room over to the next
 * room, and searching the cell reached there.
 */
#include "script/materials/TavikMaterial.h"

#include "tavik/platform/data/TK_MapOptions.h"
#include "tavik/platform/map/TK_Map.h"
#include "tavik/platform/map/TK_Room.h"
#include "tavik/platform/map/TK_Tile.h"

namespace script {

using tavik::TK_Room;
using tavik::TK_Tile;

TavikMaterial::TavikMaterial(tavik::TK_Map& map, std::string name, std::string code, bool enablePhysic)
    : TK_Material(std::move(name), std::move(code), enablePhysic),
      map(&map),
      roomCols(static_cast<std::int32_t>(map.mapOptions().roomCols)),
      roomRows(static_cast<std::int32_t>(map.mapOptions().roomRows)) {}

TK_Tile* TavikMaterial::getTile(const TK_Tile& tile, std::int32_t colShift, std::int32_t rowShift) const {
  const TK_Room* room = tile.room;
  if (!room || roomCols <= 0 || roomRows <= 0) return nullptr;
  // Signed before the shift is added, so column 0 shifted by -1 gives -1 and not a huge unsigned
  // number.
  std::int64_t col = static_cast<std::int64_t>(tile.col) + colShift;
  std::int64_t row = static_cast<std::int64_t>(tile.row) + rowShift;
  std::int64_t roomCol = room->col, roomRow = room->row;
  // With 20 columns, 19 + 1 = 20 becomes column 0 of the room to the right, and -1 becomes column
  // 19 of the room to the left.
  if (col >= roomCols) {
    ++roomCol;
    col %= roomCols;
  } else if (col < 0) {
    --roomCol;
    col += roomCols;
  }
  if (row >= roomRows) {
    ++roomRow;
    row %= roomRows;
  } else if (row < 0) {
    --roomRow;
    row += roomRows;
  }
  if (roomCol != room->col || roomRow != room->row) {
    if (roomCol >= map->cols || roomRow >= map->rows) return nullptr;
    room = map->getRoom(roomCol, roomRow);
    if (!room) return nullptr;
  }
  // Still negative when a shift goes back more than one room, as only one is carried.
  if (col < 0 || row < 0) return nullptr;
  return getTileAt(room, static_cast<std::uint32_t>(col), static_cast<std::uint32_t>(row));
}

}  // namespace script
