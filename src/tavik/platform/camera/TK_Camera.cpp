/*
 * Turns a followed object or a direct move into the camera position, and each tick drives the
 * tiles engine, the objects engine and the view from it. The position and its moved_ flag are the
 * state behind it all: a change stays pending until update() has redrawn the static layers. The
 * view and physics bounds are records shared by pointer, so they are rewritten in place and
 * outlive the engines. updateLayersView() must run after the core's layers change, because
 * update() and clear() walk the list it builds.
 */
#include "tavik/platform/camera/TK_Camera.h"

#include <algorithm>
#include <cmath>

#include "tavik/platform/camera/TK_CameraView.h"
#include "tavik/platform/camera/TK_ObjectsCamera.h"
#include "tavik/platform/camera/TK_TilesCamera.h"
#include "tavik/platform/constatns/TK_CameraMode.h"
#include "tavik/platform/constatns/TK_LayerType.h"
#include "tavik/platform/core/TK_Core.h"
#include "tavik/platform/data/TK_Bounds.h"
#include "tavik/platform/data/TK_CellBounds.h"
#include "tavik/platform/data/TK_CellPoint.h"
#include "tavik/platform/data/TK_MapOptions.h"
#include "tavik/platform/display/TK_DynamicBackground.h"
#include "tavik/platform/map/TK_Map.h"
#include "tavik/platform/map/TK_Room.h"
#include "tavik/platform/objects/TK_GameObject.h"

namespace tavik {

// The bounds records must exist before the engines are made, since the engine base copies those
// pointers out of this camera.
TK_Camera::TK_Camera(TK_Core& core)
    : bounds(TK_Bounds::create()),
      physicBounds(TK_Bounds::create()),
      map(core.map.get()),
      mapOptions(core.mapOptions),
      view(TK_View::construct<TK_CameraView>(*core.mapOptions)),
      _backgroundLayer(TK_View::construct<TK_Layer>("camera_background", TK_LayerType::BACKGROUND)),
      core_(&core) {
  runtime::Rectangle room{0, 0, static_cast<double>(mapOptions->roomWidth), static_cast<double>(mapOptions->roomHeight)};
  viewRect = mapOptions->viewPort.value_or(room);
  physicRect = viewRect;
  objectsCamera = std::make_unique<TK_ObjectsCamera>(*this, *core.objectsGrid);
  tilesCamera = std::make_unique<TK_TilesCamera>(*this, core.materials, core);
  placeRectangles();
}

// The engines go first because they hold the bounds pointers. removeAll(false) then detaches the
// layers without disposing them, as the core owns them.
TK_Camera::~TK_Camera() {
  tilesCamera.reset();
  objectsCamera.reset();
  view->removeAll(false);
  view.reset();
  _backgroundLayer.reset();
  bounds->dispose();
  physicBounds->dispose();
}

void TK_Camera::initGame(TK_Game& game) {
  objectsCamera->initGame(game);
  tilesCamera->initGame(game);
}

void TK_Camera::addLayer(TK_Layer* layer) { objectsCamera->addLayer(layer); }

void TK_Camera::updateLayersView() {
  layers_.clear();
  layers_.push_back(_backgroundLayer.get());
  for (TK_Layer* layer : core_->layerList) layers_.push_back(layer);
  view->updateLayersView(layers_);
}

void TK_Camera::placeRectangles() {
  bounds->setFromRectangle(viewRect, x_, y_);
  physicBounds->setFromRectangle(physicRect, x_, y_);
}

void TK_Camera::moveTo(double x, double y) {
  // A NaN or infinite coordinate leaves the camera where it is; update() later casts the floored
  // position to int.
  if (!std::isfinite(x) || !std::isfinite(y)) return;
  if (x != x_ || y != y_) moved_ = true;
  x_ = x;
  y_ = y;
}

void TK_Camera::placeOnRoom(TK_Room* room) {
  if (!room) return;
  moveTo(room->x, room->y);
  core_->setCurrentRoom(room);
}

void TK_Camera::follow() {
  if (!target_ || target_->isDestroyed() || !target_->hasView()) return;
  double tx = target_->x(), ty = target_->y();
  double rw = mapOptions->roomWidth, rh = mapOptions->roomHeight;
  if (rw <= 0 || rh <= 0) return;
  // In rooms 640 wide, x 1500 falls in column 2. floor sends x -10 to column -1, where truncation
  // would give column 0.
  TK_Room* room = map->getRoom(static_cast<std::int64_t>(std::floor(tx / rw)), static_cast<std::int64_t>(std::floor(ty / rh)));
  if (mapOptions->cameraMode == TK_CameraMode::FREE_SCROLL) {
    // With 3 columns of 640 and a 640 view maxX is 1280, so a target at 1800 gives 1480, cut to
    // 1280. The lower limit of 0 keeps the clamp range valid on a map smaller than the view.
    double maxX = std::max(0.0, map->cols * rw - viewRect.width);
    double maxY = std::max(0.0, map->rows * rh - viewRect.height);
    moveTo(std::clamp(tx - viewRect.width / 2, 0.0, maxX), std::clamp(ty - viewRect.height / 2, 0.0, maxY));
    if (room) core_->setCurrentRoom(room);
  } else if (room) {
    placeOnRoom(room);
  }
}

void TK_Camera::update(bool forced) {
  follow();
  placeRectangles();
  bool passRan = tilesCamera->update(forced || firstPassPending_);
  firstPassPending_ = false;
  // Needs the room range of the tiles pass just made, and must precede the objects pass, which
  // reads physicBounds. placeRectangles() undoes the cut on the next tick.
  keepPhysicsOnLoadedRooms();
  bool redrawStatic = passRan || moved_;
  objectsCamera->update(redrawStatic);
  view->setCameraX(x_);
  view->setCameraY(y_);
  view->redrawLayers(layers_, redrawStatic);
  if (view->hasDynamicBackground && view->dynamicBackground)
    view->dynamicBackground->update(static_cast<int>(std::floor(x_)), static_cast<int>(std::floor(y_)));
  moved_ = false;
}

// Objects are simulated only above ground that is in the space: the tile bodies stream by whole
// rooms, those of the tiles camera's room range.
void TK_Camera::keepPhysicsOnLoadedRooms() {
  const TK_CellBounds& loaded = tilesCamera->roomRange();
  const std::int64_t w = mapOptions->roomWidth, h = mapOptions->roomHeight;
  auto clamp = [](std::int64_t v, std::int64_t lo, std::int64_t hi) {
    return static_cast<std::int32_t>(std::clamp(v, lo, std::max(lo, hi)));
  };
  // Edges are inclusive pixels: columns 1 to 2 of width 640 span 640 to 1919.
  const std::int64_t left = loaded.firstCol * w, right = (loaded.lastCol + std::int64_t{1}) * w - 1;
  const std::int64_t top = loaded.firstRow * h, bottom = (loaded.lastRow + std::int64_t{1}) * h - 1;
  if (loaded.firstCol > loaded.lastCol || loaded.firstRow > loaded.lastRow || right < left || bottom < top) {
    // No room is loaded: nothing keeps physics but the hot objects.
    physicBounds->left = physicBounds->top = 0;
    physicBounds->right = physicBounds->bottom = -1;
    return;
  }
  // A rectangle wholly outside collapses onto the nearest edge: 0 to 639 against 640 to 1919
  // becomes 640 to 640.
  physicBounds->left = clamp(physicBounds->left, left, right);
  physicBounds->right = clamp(physicBounds->right, left, right);
  physicBounds->top = clamp(physicBounds->top, top, bottom);
  physicBounds->bottom = clamp(physicBounds->bottom, top, bottom);
}

void TK_Camera::clear() {
  objectsCamera->clear();
  objectsCamera->eraseLayers();
  tilesCamera->clear();
  tilesCamera->eraseLayers();
  view->clear(layers_);
  target_ = nullptr;
  // Makes the next update redraw static layers even if the new level starts at the same position.
  moved_ = true;
  firstPassPending_ = true;
}

}  // namespace tavik
