#pragma once
#include <memory>
#include <vector>

#include "runtime/Rectangle.h"
#include "tavik/platform/camera/TK_CameraView.h"
#include "tavik/platform/display/TK_Layer.h"

namespace tavik {

class TK_Bounds;
class TK_CameraView;
class TK_Core;
class TK_Game;
class TK_GameObject;
class TK_Map;
class TK_MapOptions;
class TK_ObjectsCamera;
class TK_Room;
class TK_TilesCamera;

// The camera: its world position (px, the top-left of the view), the view and physics
// rectangles that both streaming engines share (moved in place, never replaced), the objects
// camera, the tiles camera and the camera view, which only the camera drives. Made by the core
// once, before the first level; owns its engines, its view and its background layer.
//   update(): (1) the position follows the target, if any, (2) `bounds` and `physicBounds` move,
//   (3) the tiles camera's pass (forced on the first update after clear(): the first pass of each
//   level), (4) `physicBounds` is cut to the rooms whose tile bodies are in the space, so that no
//   object is simulated over unloaded ground, (5) the objects camera's pass, (6) the view's
//   redraw of the layers (static layers when the tiles pass ran or the camera moved) and the
//   dynamic background's scroll.
// ROOM_BY_ROOM shows the room that holds the target's position; FREE_SCROLL centres the view on
// the target within the map. Either way the core's current room is the room under the target.
class TK_Camera {
 public:
  explicit TK_Camera(TK_Core& core);
  ~TK_Camera();
  TK_Camera(const TK_Camera&) = delete;
  TK_Camera& operator=(const TK_Camera&) = delete;

  // Both engines, before the first update.
  void initGame(TK_Game& game);
  // A layer for the objects camera ("sprites" and "objects" layers).
  void addLayer(TK_Layer* layer);
  // Every layer the view shows, bottom first: the background layer, then the core's layers.
  const std::vector<TK_Layer*>& layers() const { return layers_; }
  // The view shows the layers again (after a level was loaded).
  void updateLayersView();

  // One tick of the camera; `forced` forces the tiles camera's pass.
  void update(bool forced = false);
  // Places the camera on the room's origin and makes it the core's current room.
  void placeOnRoom(TK_Room* room);
  void moveTo(double x, double y);
  // The object the camera follows, or null (it then stays where it was put).
  void setTarget(TK_GameObject* target) { target_ = target; }
  TK_GameObject* target() const { return target_; }
  double x() const { return x_; }
  double y() const { return y_; }
  // The view and physics rectangles relative to the camera position; by default the map
  // options' viewPort, else one room.
  runtime::Rectangle viewRect;
  runtime::Rectangle physicRect;

  // Closing a level: the engines' clear() and eraseLayers(), the view's clear of every layer;
  // the target is forgotten.
  void clear();

  TK_Bounds* bounds;
  TK_Bounds* physicBounds;
  TK_Map* map;
  TK_MapOptions* mapOptions;
  ViewPtr<TK_CameraView> view;
  bool editorMode = false;
  std::unique_ptr<TK_ObjectsCamera> objectsCamera;
  std::unique_ptr<TK_TilesCamera> tilesCamera;

  // engine-internal
  ViewPtr<TK_Layer> _backgroundLayer;

 private:
  void follow();
  void placeRectangles();
  void keepPhysicsOnLoadedRooms();

  TK_Core* core_;
  std::vector<TK_Layer*> layers_;
  TK_GameObject* target_ = nullptr;
  double x_ = 0, y_ = 0;
  bool moved_ = true;
  bool firstPassPending_ = true;
};

}  // namespace tavik
