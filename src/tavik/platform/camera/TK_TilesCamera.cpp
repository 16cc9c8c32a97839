/*
 * Moves tile views, tile bodies and room backgrounds in and out as the view rectangle crosses
 * cells. A pass turns the rectangle into a cell range and then a room range, and its later steps
 * read both from the members. Stale views go first, then the layer counters restart, then the walk
 * over the rooms adds and renumbers tiles. Bodies are only marked or listed during those steps;
 * the physics space changes in one sweep at the end.
 */
#include "tavik/platform/camera/TK_TilesCamera.h"

#include "physics/Space.h"
#include "runtime/Numbers.h"
#include "tavik/platform/camera/TK_Camera.h"
#include "tavik/platform/constatns/TK_CameraMode.h"
#include "tavik/platform/core/TK_Core.h"
#include "tavik/platform/data/TK_Bounds.h"
#include "tavik/platform/data/TK_CellBounds.h"
#include "tavik/platform/data/TK_MapOptions.h"
#include "tavik/platform/display/TK_Layer.h"
#include "tavik/platform/display/objects/TK_GpuContainer.h"
#include "tavik/platform/map/TK_Map.h"
#include "tavik/platform/map/TK_Material.h"
#include "tavik/platform/map/TK_Room.h"
#include "tavik/platform/map/TK_Tile.h"
#include "tavik/platform/map/TK_TileBody.h"

namespace tavik {

using runtime::toInt32;

namespace {
void zero(TK_CellBounds& b) { b.firstCol = b.lastCol = b.firstRow = b.lastRow = 0; }
}  // namespace

// The camera's map, options and background layer must exist already, because their pointers are
// copied here. `materials` stays a reference to the caller's list, which must outlive this object.
// The camera mode is read once, so a later change of the option has no effect here.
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
  zero(*cells);
  zero(*rooms);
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

// ---- ranges ----

void TK_TilesCamera::calculateCells(TK_CellBounds& range) const {
  // Conversion cuts toward zero. With 32 px cells, left 100 gives 3.125 - 1, so first is 2; right
  // 420 gives 13.125 + 2, so last is 15. Only the first edges are limited here, to 0; the map's
  // size is applied to the room range.
  const double size = mapOptions->cellSize;
  range.firstCol = std::max(toInt32(bounds->left / size - 1), 0);
  range.firstRow = std::max(toInt32(bounds->top / size - 1), 0);
  range.lastCol = toInt32(bounds->right / size + 2);
  range.lastRow = toInt32(bounds->bottom / size + 2);
}

// Shifts the cell range into one room's own coordinates. With 20 columns per room and cells 15 to
// 25, room 0 gets 15 to 20 and room 1 gets 0 to 5. The 64-bit arithmetic keeps the products from
// overflowing.
void TK_TilesCamera::calculateRoomBounds(std::int64_t roomCol, std::int64_t roomRow, TK_CellBounds& local) const {
  const std::int64_t roomCols = mapOptions->roomCols, roomRows = mapOptions->roomRows;
  auto clamp = [](std::int64_t v, std::int64_t max) { return static_cast<std::int32_t>(std::min(std::max(v, std::int64_t{0}), max)); };
  local.firstCol = clamp(cells->firstCol - roomCol * roomCols, INT32_MAX);
  local.firstRow = clamp(cells->firstRow - roomRow * roomRows, INT32_MAX);
  local.lastCol = static_cast<std::int32_t>(std::min(cells->lastCol - roomCol * roomCols, roomCols));
  local.lastRow = static_cast<std::int32_t>(std::min(cells->lastRow - roomRow * roomRows, roomRows));
}

bool TK_TilesCamera::roomInRange(const TK_Room& room) const {
  const std::int64_t c = room.col, r = room.row;
  return rooms->firstCol <= c && c <= rooms->lastCol && rooms->firstRow <= r && r <= rooms->lastRow;
}

// The last column and row are exclusive here, while checkTilesForRemove includes them. With last
// 15, a tile in column 15 is not added, but one already shown there stays.
bool TK_TilesCamera::tileInBounds(std::uint32_t col, std::uint32_t row, const TK_CellBounds& local) {
  const std::int64_t c = col, r = row;
  return local.firstCol <= c && c < local.lastCol && local.firstRow <= r && r < local.lastRow;
}

// ---- the pass ----

bool TK_TilesCamera::update(bool forced) {
  TK_CellBounds* range = TK_CellBounds::create();
  calculateCells(*range);
  // Movement within the same cells ends here, so a change that leaves the range alone, such as a
  // new current room, waits for the next pass that runs.
  if (!forced && range->isEqual(*cells)) {
    for (TK_Material* material : materials)
      if (material->layer) material->layer->resort = false;
    range->dispose();
    return false;
  }
  // The members must hold the new range before the steps below, which read them through
  // calculateRoomBounds and roomInRange.
  cells->firstCol = range->firstCol;
  cells->firstRow = range->firstRow;
  cells->lastCol = range->lastCol;
  cells->lastRow = range->lastRow;
  range->dispose();

  const double roomCols = mapOptions->roomCols, roomRows = mapOptions->roomRows;
  // With 20 columns per room, cells 15 to 25 give rooms 0 to 1. The last room is capped at the
  // map's edge; a map without columns gives -1, and the loops over rooms then do nothing.
  rooms->firstCol = toInt32(cells->firstCol / roomCols);
  rooms->firstRow = toInt32(cells->firstRow / roomRows);
  rooms->lastCol = std::min(toInt32(cells->lastCol / roomCols), static_cast<std::int32_t>(map->cols) - 1);
  rooms->lastRow = std::min(toInt32(cells->lastRow / roomRows), static_cast<std::int32_t>(map->rows) - 1);

  // Removal needs the new ranges, and the counters must restart before checkTilesForAdd hands out
  // numbers from them.
  checkTilesForRemove();
  clearMaterialIndexes();
  checkTilesForAdd();
  if (freeScroll) {
    checkRoomsForRemove();
    checkRoomsForAdd();
  } else {
    updateCurrentRoom();
  }
  // Runs last so that it sees the final marks: addTileBody may have cancelled a removal mark set
  // earlier.
  if (!camera->editorMode) updateTilesPhysic();
  return true;
}

void TK_TilesCamera::checkTilesForRemove() {
  TK_CellBounds* local = TK_CellBounds::create();
  const TK_Room* localRoom = nullptr;
  for (TK_Tile* tile = addedViews.firstItem; tile;) {
    // Taken first because removeTileView unlinks the tile.
    TK_Tile* next = tile->next;
    const TK_Room* room = tile->room;
    if (room && roomInRange(*room)) {
      // Neighbours in the list that share a room reuse the rectangle; it is computed again only
      // when the room changes.
      if (!localRoom || localRoom->col != room->col || localRoom->row != room->row) {
        calculateRoomBounds(room->col, room->row, *local);
        localRoom = room;
      }
      const std::int64_t c = tile->col, r = tile->row;
      if (!(local->firstCol <= c && c <= local->lastCol && local->firstRow <= r && r <= local->lastRow))
        removeTileView(tile);
    } else {
      // A tile without a room, or whose room left the range, also has its body marked. A tile that
      // merely left the cells of a room still in range loses its view and keeps its body.
      if (tile->hasBody && tile->body) removeTileBody(tile);
      removeTileView(tile);
    }
    tile = next;
  }
  local->dispose();
}

// Materials may share a layer; clearing it twice does no harm, since no tile is numbered until all
// are done.
void TK_TilesCamera::clearMaterialIndexes() {
  for (TK_Material* material : materials) {
    TK_Layer* layer = material->layer;
    if (!layer) continue;
    layer->resort = true;
    if (layer->tiles) layer->tiles->clear();
    layer->zIndex = 0;
  }
}

void TK_TilesCamera::checkTilesForAdd() {
  TK_CellBounds* local = TK_CellBounds::create();
  for (std::int64_t rc = rooms->firstCol; rc <= rooms->lastCol; ++rc)
    for (std::int64_t rr = rooms->firstRow; rr <= rooms->lastRow; ++rr) {
      TK_Room* room = map->getRoom(rc, rr);
      if (!room) continue;
      calculateRoomBounds(rc, rr, *local);
      // The declared size and the stored arrays may differ, so the smaller one bounds the walk.
      const std::uint32_t cols = std::min<std::uint32_t>(room->_cols, static_cast<std::uint32_t>(room->tiles.size()));
      for (std::uint32_t c = 0; c < cols; ++c) {
        const auto& column = room->tiles[c];
        const std::uint32_t rows = std::min<std::uint32_t>(room->_rows, static_cast<std::uint32_t>(column.size()));
        for (std::uint32_t r = 0; r < rows; ++r) {
          const bool shown = tileInBounds(c, r, *local);
          for (TK_Tile* tile : column[r]) {
            if (shown) addTileView(tile);
            // Does not depend on `shown`: a room in range supplies bodies for its tiles outside
            // the view too. If the last cell is 20 and rooms have 20 columns, room 1 shows nothing
            // yet but its bodies are listed.
            if (tile->hasBody && tile->body) addTileBody(tile);
          }
        }
      }
    }
  local->dispose();
}

// A tile already shown only gets a new number. The layer's counter follows the walk, so its first
// three tiles get 0, 1 and 2.
void TK_TilesCamera::addTileView(TK_Tile* tile) {
  TK_Layer* layer = tile->material ? tile->material->layer : nullptr;
  if (!layer) return;
  if (!tile->isAdded) {
    addedViews.addItem(tile);
    addChild(layer, tile->bmdView, tile->gpuView);
    if (layer->tiles) layer->tiles->push_back(tile);
  }
  tile->z = static_cast<std::uint32_t>(layer->zIndex);
  ++layer->zIndex;
}

void TK_TilesCamera::removeTileView(TK_Tile* tile) {
  addedViews.removeItem(tile);
  if (tile->material && tile->material->layer) removeChild(tile->material->layer, tile->bmdView, tile->gpuView);
}

// Clears a mark left from an earlier pass, which can remain when updateTilesPhysic did not run or
// had no space. The `inList` test prevents linking a body twice.
void TK_TilesCamera::addTileBody(TK_Tile* tile) {
  TK_TileBody* body = tile->body;
  body->needRemove = false;
  if (!body->inList) addedBodies.addItem(body);
}

void TK_TilesCamera::removeTileBody(TK_Tile* tile) { tile->body->needRemove = true; }

// ---- room backgrounds ----

void TK_TilesCamera::checkRoomsForRemove() {
  if (!backgroundLayer->roomList) return;
  for (TK_Room* room = backgroundLayer->roomList->firstItem; room;) {
    TK_Room* next = room->next;
    // A room whose background was switched off is dropped as well, even inside the range.
    if (!room->hasBackground || !roomInRange(*room)) removeRoom(room);
    room = next;
  }
}

void TK_TilesCamera::checkRoomsForAdd() {
  for (std::int64_t rc = rooms->firstCol; rc <= rooms->lastCol; ++rc)
    for (std::int64_t rr = rooms->firstRow; rr <= rooms->lastRow; ++rr) {
      TK_Room* room = map->getRoom(rc, rr);
      if (room && room->hasBackground && !room->isAdded) addRoom(room);
    }
}

// Either room may be null or lack a background; the new one is remembered regardless, so the swap
// happens once per change.
void TK_TilesCamera::updateCurrentRoom() {
  TK_Room* now = core->currentRoom();
  if (currentRoom == now) return;
  if (currentRoom && currentRoom->hasBackground) removeRoom(currentRoom);
  currentRoom = now;
  if (currentRoom && currentRoom->hasBackground && !currentRoom->isAdded) addRoom(currentRoom);
}

void TK_TilesCamera::addRoom(TK_Room* room) {
  if (backgroundLayer->roomList) backgroundLayer->roomList->addItem(room);
  // Set even when there is no view to attach, so the room is not added again on the next pass.
  room->isAdded = true;
  if (room->hasBackground && room->view) addChild(backgroundLayer, room->view->bmdView, room->view->gpuView);
}

void TK_TilesCamera::removeRoom(TK_Room* room) {
  if (backgroundLayer->roomList) backgroundLayer->roomList->removeItem(room);
  room->isAdded = false;
  if (room->hasBackground && room->view) removeChild(backgroundLayer, room->view->bmdView, room->view->gpuView);
}

// ---- physics ----

void TK_TilesCamera::updateTilesPhysic() {
  if (!physicSpace) return;
  for (TK_TileBody* body = addedBodies.firstItem; body;) {
    TK_TileBody* next = body->next;
    if (body->needRemove) {
      body->isAdded = false;
      if (body->body) physicSpace->remove(body->body);
      addedBodies.removeItem(body);
    } else if (!body->isAdded) {
      body->isAdded = true;
      if (body->body) physicSpace->add(body->body);
    }
    body = next;
  }
}

}  // namespace tavik
