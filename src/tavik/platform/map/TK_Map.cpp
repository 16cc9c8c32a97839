/*
 * Holds a level's rooms in a grid and has physics bodies built for their tiles. create() must run
 * before addRoom(), which files a new room in a slot of that grid. createMapPhysic() either sends
 * each room through createRoomPhysic(), which uses the composer or gives each tile its own body,
 * or hands the whole grid to the composer at once.
 */
#include "tavik/platform/map/TK_Map.h"

#include "physics/Body.h"
#include "physics/Shape.h"
#include "runtime/Event.h"
#include "tavik/platform/constatns/TK_TilesComposing.h"
#include "tavik/platform/data/TK_CellPoint.h"
#include "tavik/platform/data/TK_MapOptions.h"
#include "tavik/platform/errors/TK_CoreErrors.h"
#include "tavik/platform/map/TK_Material.h"
#include "tavik/platform/map/TK_Room.h"
#include "tavik/platform/map/TK_Tile.h"
#include "tavik/platform/map/TK_TileBody.h"
#include "tavik/platform/map/composer/TK_ShapeComposer.h"
#include "tavik/platform/objects/BodyUserData.h"

namespace tavik {

TK_Map::TK_Map(TK_MapOptions& mapOptions) : composer(std::make_unique<TK_ShapeComposer>()), _mapOptions(mapOptions) {}

TK_Map::~TK_Map() = default;

void TK_Map::create(std::uint32_t c, std::uint32_t r) {
  cols = c;
  rows = r;
  rooms.assign(c, std::vector<TK_Room*>(r, nullptr));
  // Raised once the size and the grid are in place, so a listener sees the new grid with its slots
  // still empty.
  runtime::Event change("change");
  dispatchEvent(change);
}

void TK_Map::clear() {
  for (auto& column : rooms)
    for (TK_Room*& room : column) {
      if (room) room->dispose();
      room = nullptr;
    }
  rooms.clear();
}

void TK_Map::setSize(std::uint32_t c, std::uint32_t r) {
  cols = c;
  rows = r;
}

TK_Room* TK_Map::addRoom(std::uint32_t col, std::uint32_t row) {
  // After setSize() or clear() the recorded size can differ from the grid's real shape, so both
  // are checked. cannotCreateRoom() does not return, which keeps the slot access below in range.
  if (col >= cols || row >= rows || col >= rooms.size() || row >= rooms[col].size()) TK_CoreErrors::cannotCreateRoom();
  if (rooms[col][row]) TK_CoreErrors::roomIsNotEmpty();
  TK_Room* room = TK_Room::create(col, row);
  room->initTiles(_mapOptions.roomCols, _mapOptions.roomRows);
  room->initPosition(_mapOptions.roomWidth, _mapOptions.roomHeight);
  rooms[col][row] = room;
  return room;
}

// All rooms are taken out before the first is put back, so a room can move to a slot that another
// one held.
void TK_Map::updateRoomsArray() {
  std::vector<TK_Room*> taken;
  for (auto& column : rooms)
    for (TK_Room*& room : column) {
      if (room) taken.push_back(room);
      room = nullptr;
    }
  for (auto it = taken.rbegin(); it != taken.rend(); ++it) {
    TK_Room* room = *it;
    if (room->col < rooms.size() && room->row < rooms[room->col].size()) rooms[room->col][room->row] = room;
  }
}

void TK_Map::createMapPhysic() {
  switch (_mapOptions.tilesComposing) {
    case TK_TilesComposing::NONE:
    case TK_TilesComposing::BY_ROOMS:
      for (auto& column : rooms)
        for (TK_Room* room : column)
          if (room) createRoomPhysic(room);
      break;
    case TK_TilesComposing::VERTICAL:
    case TK_TilesComposing::HORISONTAL:
    case TK_TilesComposing::ALL_MAP:
      composer->composeMap(rooms, _mapOptions, cols, rows);
      break;
    default:
      break;
  }
}

void TK_Map::createRoomPhysic(TK_Room* room) {
  if (!room) return;
  // A rebuild first clears the bodies made earlier, or the room's tiles would get second ones.
  if (room->created) room->clearPhysic();
  if (_mapOptions.tilesComposing != TK_TilesComposing::NONE) {
    composer->composeRoom(room, _mapOptions);
  } else {
    createTilesBodies(room);
  }
  room->created = true;
}

void TK_Map::createTilesBodies(TK_Room* room) {
  for (auto& column : room->tiles)
    for (auto& stack : column)
      for (TK_Tile* tile : stack) {
        if (!tile->material || !tile->material->enablePhysic) continue;
        std::uint32_t shape = tile->shapeIndex;
        // Shape 0 gets no body, and the upper bound keeps the access to `shapes` in range.
        if (shape == 0 || shape >= TK_TileShape::TOTAL_SHAPES) continue;
        // The points of a shape are worked out on its first use, from the cellSize at that moment,
        // and reused for later tiles and rooms.
        if (shapes[shape].empty()) shapes[shape] = TK_TileShapePoints::getPhysicShape(shape, _mapOptions.cellSize);
        createTileBody(*tile, shapes[shape]);
      }
}

TK_TileBody* TK_Map::createTileBody(TK_Tile& tile, std::span<const physics::Vec2> points) {
  const TK_Material& material = *tile.material;
  physics::BodyPtr body =
      physics::Body::create(material.isKinematic ? physics::BodyType::Kinematic : physics::BodyType::Static);
  physics::Shape& shape = body->addPolygon(points, material.physicMaterial);
  shape.setSensor(material.isSensor);
  shape.setFluid(material.isFluid);
  // The polygon's points are relative to the cell's corner, so the position moves them into place:
  // for a tile at (64, 32) the point (10, 0) lies at (74, 32).
  body->setPosition({static_cast<double>(tile.x), static_cast<double>(tile.y)});
  body_data::set(*body, body_data::IS_GROUND, true);
  if (material.physicCbType) body->addCallbackType(*material.physicCbType);
  // The local pointer is given up here, so everything that needs `body` has to be set before this
  // line.
  TK_TileBody* wrapper = TK_TileBody::create(std::move(body));
  tile.body = wrapper;
  tile.hasBody = true;
  return wrapper;
}

// Signed parameters let a caller ask for a neighbour at -1 and get null. The upper bounds come
// from the grid itself, not from cols and rows, so after clear() every lookup gives null.
TK_Room* TK_Map::getRoom(std::int64_t col, std::int64_t row) const {
  if (col < 0 || row < 0 || col >= static_cast<std::int64_t>(rooms.size())) return nullptr;
  const auto& column = rooms[static_cast<std::size_t>(col)];
  if (row >= static_cast<std::int64_t>(column.size())) return nullptr;
  return column[static_cast<std::size_t>(row)];
}

TK_Room* TK_Map::getRoomByCell(const TK_CellPoint& cell) const { return getRoom(cell.col, cell.row); }

}  // namespace tavik
