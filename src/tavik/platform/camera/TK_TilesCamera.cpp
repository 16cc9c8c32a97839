#include "tavik/platform/camera/TK_TilesCamera.h"

#include "physics/Space.h"
#include "tavik/platform/camera/TK_Camera.h"
#include "tavik/platform/constatns/TK_CameraMode.h"
#include "tavik/platform/core/TK_Core.h"
#include "tavik/platform/data/TK_CellBounds.h"
#include "tavik/platform/data/TK_MapOptions.h"
#include "tavik/platform/display/TK_Layer.h"
#include "tavik/platform/map/TK_Map.h"
#include "tavik/platform/map/TK_Material.h"
#include "tavik/platform/map/TK_Room.h"
#include "tavik/platform/map/TK_Tile.h"
#include "tavik/platform/map/TK_TileBody.h"

namespace tavik {

TK_TilesCamera::TK_TilesCamera(TK_Camera& cam, const std::vector<TK_Material*>& mats, TK_Core& c)
    : TK_CameraEngine(cam),
      map(cam.map),
      core(&c),
      mapOptions(cam.mapOptions),
      materials(mats),
      backgroundLayer(cam._backgroundLayer.get()),
      freeScroll(cam.mapOptions->cameraMode == TK_CameraMode::FREE_SCROLL),
      cells(TK_CellBounds::create()),
      rooms(TK_CellBounds::create()) {
  cells->firstCol = cells->lastCol = cells->firstRow = cells->lastRow = 0;
  rooms->firstCol = rooms->lastCol = rooms->firstRow = rooms->lastRow = 0;
}

TK_TilesCamera::~TK_TilesCamera() {
  clear();
  cells->dispose();
  rooms->dispose();
}

void TK_TilesCamera::clear() {
  currentRoom = nullptr;
  addedBodies.clear();
  addedViews.clear();
}

void TK_TilesCamera::addTileView(TK_Tile* tile) {
  TK_Layer* layer = tile->material ? tile->material->layer : nullptr;
  if (!layer) return;
  if (!tile->isAdded) {
    addedViews.addItem(tile);
    addChild(layer, tile->bmdView, tile->gpuView);
    if (layer->tiles) layer->tiles->push_back(tile);
  }
  tile->z = static_cast<std::uint32_t>(layer->zIndex++);
}

bool TK_TilesCamera::update(bool forced) {
  if (!forced) {
    for (TK_Material* m : materials)
      if (m->layer) m->layer->resort = false;
    return false;
  }
  for (TK_Material* m : materials) {
    if (!m->layer) continue;
    m->layer->resort = true;
    if (m->layer->tiles) m->layer->tiles->clear();
    m->layer->zIndex = 0;
  }
  for (auto& column : map->rooms)
    for (TK_Room* room : column) {
      if (!room) continue;
      for (auto& cellColumn : room->tiles)
        for (auto& stack : cellColumn)
          for (TK_Tile* tile : stack) {
            addTileView(tile);
            if (!tile->hasBody || !tile->body) continue;
            tile->body->needRemove = false;
            if (!tile->body->inList) addedBodies.addItem(tile->body);
          }
    }
  if (!camera->editorMode && physicSpace) {
    for (TK_TileBody* body = addedBodies.firstItem; body; body = body->next) {
      if (body->isAdded) continue;
      body->isAdded = true;
      physicSpace->add(body->body);
    }
  }
  return true;
}

}  // namespace tavik
