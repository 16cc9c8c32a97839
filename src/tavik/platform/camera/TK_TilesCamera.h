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

// Streams the tile map: the views of the tiles in and around the view rectangle stay in their
// material layers (numbered in draw order, `z`), the bodies of every tile of the rooms that the
// view touches stay in the physics space, room backgrounds stay in the camera's background
// layer. Owned and driven by the camera, once per tick after the view rectangle moved. The
// materials are the core's list, read at every pass.
// Stand-in until the streaming is built: a forced pass shows every tile of the map and puts
// every tile body into the physics space; other passes change nothing.
class TK_TilesCamera : public TK_CameraEngine {
 public:
  TK_TilesCamera(TK_Camera& camera, const std::vector<TK_Material*>& materials, TK_Core& core);
  ~TK_TilesCamera() override;

  // One pass when `forced` or when the view's cell range changed; true when a pass ran.
  bool update(bool forced);
  // Forgets the current room and unlinks every shown tile and streamed body; removes no view
  // and no body (the map's clearing releases them).
  void clear() override;

 private:
  void addTileView(TK_Tile* tile);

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
