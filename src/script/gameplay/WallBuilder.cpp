/*
 * Walks the map grid for slots without a room and mirrors the border ground of adjoining level
 * rooms into new wall rooms. Tiles are placed for the whole map first, and physics is built for
 * the added rooms afterwards. The addedRooms table links the two passes and also keeps new walls
 * from spawning further walls.
 */
#include "script/gameplay/WallBuilder.h"

#include "runtime/Numbers.h"
#include "tavik/platform/constatns/TK_TileShape.h"
#include "tavik/platform/core/TK_Core.h"
#include "tavik/platform/data/TK_MapOptions.h"
#include "tavik/platform/map/TK_Map.h"
#include "tavik/platform/map/TK_Material.h"
#include "tavik/platform/map/TK_Room.h"

namespace script {

using tavik::TK_Room;

// The pointers are borrowed from the core, which must outlive this object. Without map options
// both sizes are 0, the border loops never run and no wall is made.
WallBuilder::WallBuilder(tavik::TK_Core& core)
    : map(core.map.get()),
      roomCols(core.mapOptions ? runtime::toInt32(core.mapOptions->roomCols) : 0),
      roomRows(core.mapOptions ? runtime::toInt32(core.mapOptions->roomRows) : 0),
      material(core.getMaterial(0)) {}

void WallBuilder::rebuildMap() {
  addedRooms.clear();
  if (!map || !material) return;
  for (std::uint32_t col = 0; col < map->cols; ++col)
    for (std::uint32_t row = 0; row < map->rows; ++row)
      if (!map->existRoom(col, row)) tryToCreateRoom(static_cast<std::int32_t>(col), static_cast<std::int32_t>(row));
  for (auto& [id, room] : addedRooms) map->createRoomPhysic(room);
}

// Slots on the map's edge ask for column or row -1, or one past the end, so existRoomCell() is
// consulted before getRoom().
TK_Room* WallBuilder::neighbour(std::int64_t col, std::int64_t row) const {
  TK_Room* room = map->existRoomCell(col, row) ? map->getRoom(col, row) : nullptr;
  return room && !addedRooms.count(room->id()) ? room : nullptr;
}

void WallBuilder::tryToCreateRoom(std::int32_t col, std::int32_t row) {
  TK_Room* wall = nullptr;
  // The room is made at the first ground cell found, and later cells reuse it; a slot with no such
  // cell never gets a room.
  auto put = [&](std::int32_t c, std::int32_t r) {
    if (!wall) wall = createRoom(col, row);
    createGround(wall, c, r);
  };
  // With 7 rows, ground at column 4, row 6 of the room above puts a tile at column 4, row 0 here,
  // in variant (4 + 0) % 3 = 1.
  if (const TK_Room* above = neighbour(col, row - 1))
    for (std::int32_t c = 0; c < roomCols; ++c)
      if (existGround(above, c, roomRows - 1)) put(c, 0);
  if (const TK_Room* below = neighbour(col, row + 1))
    for (std::int32_t c = 0; c < roomCols; ++c)
      if (existGround(below, c, 0)) put(c, roomRows - 1);
  if (const TK_Room* left = neighbour(col - 1, row))
    for (std::int32_t r = 0; r < roomRows; ++r)
      if (existGround(left, roomCols - 1, r)) put(0, r);
  if (const TK_Room* right = neighbour(col + 1, row))
    for (std::int32_t r = 0; r < roomRows; ++r)
      if (existGround(right, 0, r)) put(roomCols - 1, r);
}

TK_Room* WallBuilder::createRoom(std::int32_t col, std::int32_t row) {
  TK_Room* room = map->addRoom(static_cast<std::uint32_t>(col), static_cast<std::uint32_t>(row));
  room->settings->disabled = true;
  // Recorded at once, so that neighbour() passes over this room when the following slots are
  // examined.
  addedRooms[room->id()] = room;
  return room;
}

void WallBuilder::createGround(TK_Room* room, std::int32_t col, std::int32_t row) {
  material->createTile(room, static_cast<std::uint32_t>(col), static_cast<std::uint32_t>(row),
                       tavik::TK_TileShape::ADV_RC, static_cast<std::uint32_t>((col + row) % 3));
}

bool WallBuilder::existGround(const TK_Room* room, std::int32_t col, std::int32_t row) {
  if (col < 0 || row < 0) return false;
  const TK_Room::Stack* stack = room->stack(static_cast<std::uint32_t>(col), static_cast<std::uint32_t>(row));
  return stack && !stack->empty();
}

}  // namespace script
