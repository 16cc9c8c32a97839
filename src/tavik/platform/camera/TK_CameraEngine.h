#pragma once
#include <memory>
#include <vector>

#include "runtime/DisplayObject.h"

namespace physics {
class Space;
}

namespace runtime {
class GpuDisplayObject;
}

namespace tavik {

class TK_Bounds;
class TK_Camera;
class TK_Game;
class TK_Layer;

// The base of the camera's two streaming engines: the camera's view and physics rectangles (the
// camera's own records, which it moves in place), the layers it streams, the game and its
// physics space, and putting a back-end view into a layer's container or taking it out for the
// render mode in use. Owned and driven by the camera; the layers are the core's.
class TK_CameraEngine {
 public:
  // Keeps the camera and takes its `bounds` and `physicBounds` records themselves.
  explicit TK_CameraEngine(TK_Camera& camera);
  virtual ~TK_CameraEngine() = default;
  TK_CameraEngine(const TK_CameraEngine&) = delete;
  TK_CameraEngine& operator=(const TK_CameraEngine&) = delete;

  // An empty hook.
  virtual void clear() {}
  // Keeps the game and its physics space; before the first update.
  virtual void initGame(TK_Game& game);
  // Appends the layer (the objects camera walks the `objectList` of "sprites" and "objects" layers).
  void addLayer(TK_Layer* layer);
  // Unlinks every pointer of every layer's objectList and returns it to the pointer pool; after
  // the level's objects were destroyed.
  void eraseLayers();
  // Forgets all layers.
  void clearLayers() { layers.clear(); }

 protected:
  // Sets the layer's `resort` and adds the view of the render mode in use (`gpuView` when
  // TK_View::gpuMode is on, else `bmdView`; the other is null) on top of the layer's container
  // of that back end.
  void addChild(TK_Layer* layer, const std::shared_ptr<runtime::DisplayObject>& bmdView,
                const std::shared_ptr<runtime::GpuDisplayObject>& gpuView);
  // Takes that view out of that container (when it is there); `resort` is not changed.
  void removeChild(TK_Layer* layer, const std::shared_ptr<runtime::DisplayObject>& bmdView,
                   const std::shared_ptr<runtime::GpuDisplayObject>& gpuView);

  std::vector<TK_Layer*> layers;
  TK_Camera* camera;
  TK_Game* game = nullptr;
  TK_Bounds* bounds;
  TK_Bounds* physicBounds;
  physics::Space* physicSpace = nullptr;
};

}  // namespace tavik
