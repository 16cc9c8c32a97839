/*
 * Holds what the streaming engines share: the game context, the layer list and the moving of views
 * between layer containers. The bounds are kept as pointers, so the camera's moves reach an engine
 * without a call. initGame() supplies the game and the physics space, which stay null until then.
 */
#include "tavik/platform/camera/TK_CameraEngine.h"

#include "runtime/DisplayObjectContainer.h"
#include "tavik/platform/camera/TK_Camera.h"
#include "tavik/platform/core/TK_Game.h"
#include "tavik/platform/display/TK_Layer.h"
#include "tavik/platform/display/objects/TK_GpuContainer.h"

namespace tavik {

TK_CameraEngine::TK_CameraEngine(TK_Camera& cam)
    : camera(&cam), bounds(cam.bounds), physicBounds(cam.physicBounds) {}

void TK_CameraEngine::initGame(TK_Game& g) {
  game = &g;
  physicSpace = &g.physicSpace();
}

void TK_CameraEngine::addLayer(TK_Layer* layer) {
  if (layer) layers.push_back(layer);
}

void TK_CameraEngine::eraseLayers() {
  for (TK_Layer* layer : layers)
    if (layer->objectList) layer->objectList->removeAll();
}

void TK_CameraEngine::addChild(TK_Layer* layer, const std::shared_ptr<runtime::DisplayObject>& bmdView,
                               const std::shared_ptr<runtime::GpuDisplayObject>& gpuView) {
  // A new child lands on top whatever its priority, so the layer has to be sorted again at the
  // next redraw.
  layer->resort = true;
  if (TK_View::gpuMode) {
    if (gpuView && layer->gpuContainer) layer->gpuContainer->addChild(gpuView);
  } else if (bmdView && layer->bmdContainer) {
    layer->bmdContainer->addChild(bmdView);
  }
}

void TK_CameraEngine::removeChild(TK_Layer* layer, const std::shared_ptr<runtime::DisplayObject>& bmdView,
                                  const std::shared_ptr<runtime::GpuDisplayObject>& gpuView) {
  if (TK_View::gpuMode) {
    // The parent test leaves alone a view that was never added or now sits in another container,
    // so removal can be repeated.
    if (gpuView && layer->gpuContainer && gpuView->parent() == layer->gpuContainer.get())
      layer->gpuContainer->removeChild(gpuView.get());
  } else if (bmdView && layer->bmdContainer && bmdView->parent() == layer->bmdContainer.get()) {
    layer->bmdContainer->removeChild(bmdView.get());
  }
}

}  // namespace tavik
