#pragma once
#include <string>
#include <vector>

#include "runtime/Point.h"

#include "tavik/platform/display/TK_DynamicBackground.h"
#include "tavik/platform/display/views/TK_ViewContainer.h"

namespace tavik {

class TK_DynamicBackground;
class TK_GameObject;
class TK_Layer;
class TK_MapOptions;

// The display container of the world: from the bottom up the level-wide background (named by
// the level document) and the world layers in their order. Each tick the camera gives it its
// position; it places the layers at minus that position and re-sorts the stale ones: material
// layers by the tiles camera's `z` (only the tiles its last pass newly showed), object layers by
// their objects' `sortingPriority` (ascending; equal priorities keep the layer's list order,
// newest first). A dynamic common background is exposed for the camera to scroll. Made directly
// (TK_View::construct) by the camera, which owns it; it owns its common background. The camera
// position is NaN from clear() until the camera writes it; redrawing before that moves no layer.
class TK_CameraView : public TK_ViewContainer {
 public:
  explicit TK_CameraView(const TK_MapOptions& mapOptions);
  ~TK_CameraView() override;

  // Camera position NaN, the common background dropped, every layer of the vector cleared.
  void clear(const std::vector<TK_Layer*>& layers);
  // Removes every child view (the layers are not disposed), makes the common background again
  // and adds the layers in their order.
  void updateLayersView(const std::vector<TK_Layer*>& layers);
  // For each layer (static ones only with `redrawStatic`): placed at minus the camera position,
  // then re-sorted when it has `useSorting` and `resort`.
  void redrawLayers(const std::vector<TK_Layer*>& layers, bool redrawStatic);

  const std::string& commonBackgroundName() const { return _commonBackgroundName; }
  // The empty name stores "None"; every write makes the common background again at once (the
  // class registry's error passes through, the old background already dropped).
  void setCommonBackgroundName(const std::string& name);
  TK_View* commonBackground() const { return _commonBackground; }
  double cameraX() const { return _cameraX; }
  double cameraY() const { return _cameraY; }
  void setCameraX(double v) { _cameraX = v; }
  void setCameraY(double v) { _cameraY = v; }
  // The pointer in world pixels: its position in this container plus the camera position.
  double mouseX() const;
  double mouseY() const;

  // engine-internal
  double _cameraX;
  double _cameraY;
  bool hasDynamicBackground = false;
  ViewPtr<TK_DynamicBackground> dynamicBackground;

 private:
  runtime::Point gpuPointer() const;
  void makeCommonBackground();
  void dropCommonBackground();
  void sortTiles(TK_Layer& layer);
  void sortObjects(TK_Layer& layer);

  std::string _commonBackgroundName = "None";
  std::vector<TK_GameObject*> sortingArray;
  TK_View* _commonBackground = nullptr;
};

}  // namespace tavik
