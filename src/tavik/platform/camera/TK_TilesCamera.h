#pragma once
#include <vector>

#include "tavik/platform/camera/TK_CameraEngine.h"
#include "tavik/platform/data/TK_TileBodyList.h"
#include "tavik/platform/data/TK_TileList.h"

namespace tavik {

class TK_CellBounds;
class TK_Core;
class TK_Layer;
class TK_Map;
class TK_MapOptions;
class TK_Material;
class TK_Room;
class TK_Tile;

// Streams the tile map as the camera's view rectangle moves: the views of the tiles of the cells
// in and around it (one cell to the left and top, two to the right and bottom) stay in their
// material layers, numbered in draw order (`z`); the bodies of every tile of every room that
// this cell range touches stay in the physics space, room by room; room backgrounds stay in the
// camera's background layer (free scroll: the rooms of the range; room by room: the core's
// current room). A pass runs only when forced or when the cell range changed. Owned and driven
// by the camera, once per tick after the view rectangle moved; `materials` is the core's list.
// In editor mode the physics space is never touched. A pass allocates nothing.
class TK_TilesCamera : public TK_CameraEngine {
 public:
  TK_TilesCamera(TK_Camera& camera, const std::vector<TK_Material*>& materials, TK_Core& core);
  ~TK_TilesCamera() override;

  // The streaming pass when `forced` or when the cell range changed; otherwise only the `resort`
  // flags of the material layers are cleared. True when the pass ran.
  bool update(bool forced);
  // Forgets the current room and unlinks every shown tile and streamed body; removes no view and
  // no body (the map's clearing releases them) and keeps the ranges, so the next level's first
  // pass must be forced.
  void clear() override;

  // The ranges of the last pass that ran: map cells, and room-grid columns and rows (the rooms
  // whose tile bodies are in the physics space; empty when first > last).
  const TK_CellBounds& cellRange() const { return *cells; }
  const TK_CellBounds& roomRange() const { return *rooms; }

 private:
  void calculateCells(TK_CellBounds& range) const;
  void calculateRoomBounds(std::int64_t roomCol, std::int64_t roomRow, TK_CellBounds& local) const;
  bool roomInRange(const TK_Room& room) const;
  void checkTilesForRemove();
  void clearMaterialIndexes();
  void checkTilesForAdd();
  static bool tileInBounds(std::uint32_t col, std::uint32_t row, const TK_CellBounds& local);
  void addTileView(TK_Tile* tile);
  void removeTileView(TK_Tile* tile);
  void addTileBody(TK_Tile* tile);
  void removeTileBody(TK_Tile* tile);
  void checkRoomsForRemove();
  void checkRoomsForAdd();
  void updateCurrentRoom();
  void addRoom(TK_Room* room);
  void removeRoom(TK_Room* room);
  void updateTilesPhysic();

  TK_Map* map;
  TK_Core* core;
  TK_MapOptions* mapOptions;
  const std::vector<TK_Material*>& materials;
  TK_Layer* backgroundLayer;
  TK_TileList addedViews;
  TK_TileBodyList addedBodies;
  bool freeScroll;
  TK_Room* currentRoom = nullptr;
  TK_CellBounds* cells;
  TK_CellBounds* rooms;
};

}  // namespace tavik
