#include "tavik/platform/map/composer/TK_ShapeComposer.h"

#include "tavik/platform/data/TK_MapOptions.h"
#include "tavik/platform/map/TK_Map.h"
#include "tavik/platform/map/TK_Material.h"
#include "tavik/platform/map/TK_Room.h"
#include "tavik/platform/map/TK_Tile.h"

namespace tavik {

void TK_ShapeComposer::composeMap(const std::vector<std::vector<TK_Room*>>& rooms, const TK_MapOptions& mapOptions,
                                  std::uint32_t cols, std::uint32_t rows) {
  for (std::uint32_t c = 0; c < cols && c < rooms.size(); ++c)
    for (std::uint32_t r = 0; r < rows && r < rooms[c].size(); ++r)
      if (rooms[c][r]) composeRoom(rooms[c][r], mapOptions);
}

void TK_ShapeComposer::composeRoom(TK_Room* room, const TK_MapOptions& mapOptions) {
  if (!room) return;
  for (auto& column : room->tiles)
    for (auto& stack : column)
      for (TK_Tile* tile : stack)
        if (tile->material && tile->material->enablePhysic && tile->shapeIndex != 0)
          TK_Map::createTileBody(*tile, TK_TileShapePoints::getPhysicShape(tile->shapeIndex, mapOptions.cellSize));
  room->created = true;
}

}  // namespace tavik
