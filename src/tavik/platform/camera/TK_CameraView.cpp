#include "tavik/platform/camera/TK_CameraView.h"

#include <algorithm>
#include <cmath>

#include "runtime/DisplayObjectContainer.h"
#include "runtime/Stage.h"
#include "tavik/platform/constatns/TK_GlobalConstants.h"
#include "tavik/platform/data/TK_ObjectPointer.h"
#include "tavik/platform/display/TK_DynamicBackground.h"
#include "tavik/platform/display/TK_Layer.h"
#include "tavik/platform/display/objects/TK_GpuContainer.h"
#include "tavik/platform/display/views/TK_SpriteView.h"
#include "tavik/platform/map/TK_Tile.h"
#include "tavik/platform/objects/TK_GameObject.h"
#include "tavik/platform/utils/TK_Definitions.h"

namespace tavik {

TK_CameraView::TK_CameraView(const TK_MapOptions&) : _cameraX(NAN), _cameraY(NAN) {}

TK_CameraView::~TK_CameraView() { dropCommonBackground(); }

void TK_CameraView::dropCommonBackground() {
  hasDynamicBackground = false;
  if (_commonBackground) {
    if (_commonBackground->parent() == this) removeView(_commonBackground);
    if (!dynamicBackground) _commonBackground->dispose();
  }
  _commonBackground = nullptr;
  dynamicBackground.reset();
}

void TK_CameraView::makeCommonBackground() {
  dropCommonBackground();
  if (_commonBackgroundName == TK_GlobalConstants::NONE) return;
  const runtime::ClassInfo& backgroundClass = TK_Definitions::getDefinition(_commonBackgroundName);
  if (TK_DynamicBackground::isExtends(backgroundClass)) {
    dynamicBackground = TK_DynamicBackground::createInstance(backgroundClass);
    hasDynamicBackground = true;
    _commonBackground = dynamicBackground.get();
  } else {
    _commonBackground = TK_SpriteView::create(backgroundClass);
  }
  _commonBackground->setPosition(-x(), -y());
  addViewAt(_commonBackground, 0);
}

void TK_CameraView::setCommonBackgroundName(const std::string& name) {
  _commonBackgroundName = name.empty() ? TK_GlobalConstants::NONE : name;
  makeCommonBackground();
}

void TK_CameraView::clear(const std::vector<TK_Layer*>& layers) {
  _cameraX = NAN;
  _cameraY = NAN;
  dropCommonBackground();
  for (TK_Layer* layer : layers) layer->clear();
}

void TK_CameraView::updateLayersView(const std::vector<TK_Layer*>& layers) {
  dropCommonBackground();
  removeAll(false);
  makeCommonBackground();
  for (TK_Layer* layer : layers) addView(layer);
}

// Until the camera writes its position after a clear there is nowhere to put the layers.
void TK_CameraView::redrawLayers(const std::vector<TK_Layer*>& layers, bool redrawStatic) {
  if (std::isnan(_cameraX) || std::isnan(_cameraY)) return;
  for (TK_Layer* layer : layers) {
    if (layer->isStatic && !redrawStatic) continue;
    layer->setPosition(-_cameraX, -_cameraY);
    if (!layer->useSorting || !layer->resort) continue;
    if (layer->isMaterial) {
      sortTiles(*layer);
    } else if (layer->objectList) {
      sortObjects(*layer);
    }
  }
}

namespace {

// Moves each listed view of the container to the index `place` gives it, skipping what `place`
// leaves out (a negative index) and what is not in the container.
template <class Container, class Items, class ViewOf, class Place>
void sortInto(Container* container, const Items& items, ViewOf viewOf, Place place) {
  if (!container) return;
  const int n = container->numChildren();
  int position = 0;
  for (auto* item : items) {
    auto* view = viewOf(item);
    if (!view || view->parent() != container) continue;
    const int index = place(item, n, position);
    if (index < 0) continue;
    container->setChildIndex(view, index);
  }
}

}  // namespace

// A tile released since the tiles camera's pass (its view gone, or the pooled tile already made
// again for another cell) is no longer in this container and stays out of the sort.
void TK_CameraView::sortTiles(TK_Layer& layer) {
  if (!layer.tiles) return;
  auto place = [&layer](const TK_Tile* tile, int n, int&) {
    if (!tile->isAdded || tile->z >= static_cast<std::uint32_t>(n)) return -1;
    return layer.invertSorting ? n - static_cast<int>(tile->z) - 1 : static_cast<int>(tile->z);
  };
  if (TK_View::gpuMode) {
    sortInto(layer.gpuContainer.get(), *layer.tiles, [](const TK_Tile* t) { return t->gpuView.get(); }, place);
  } else {
    sortInto(layer.bmdContainer.get(), *layer.tiles, [](const TK_Tile* t) { return t->bmdView.get(); }, place);
  }
}

void TK_CameraView::sortObjects(TK_Layer& layer) {
  sortingArray.clear();
  for (TK_ObjectPointer* p = layer.objectList->firstItem; p; p = p->next)
    if (p->object) sortingArray.push_back(p->object);
  std::stable_sort(sortingArray.begin(), sortingArray.end(), [](const TK_GameObject* a, const TK_GameObject* b) {
    return a->sortingPriority < b->sortingPriority;
  });
  // A view that is not in the container (not shown yet) takes no place.
  auto place = [](const TK_GameObject*, int n, int& position) { return position < n ? position++ : -1; };
  if (TK_View::gpuMode) {
    sortInto(layer.gpuContainer.get(), sortingArray, [](const TK_GameObject* o) { return o->gpuView.get(); }, place);
  } else {
    sortInto(layer.bmdContainer.get(), sortingArray, [](const TK_GameObject* o) { return o->bmdView.get(); }, place);
  }
  sortingArray.clear();
  layer.resort = false;
}

// The GPU layer is drawn over the stage in its coordinates, so the stage's pointer serves it.
runtime::Point TK_CameraView::gpuPointer() const {
  return gpuView->globalToLocal(runtime::Stage::pointerPosition(TK_GlobalConstants::STAGE));
}

double TK_CameraView::mouseX() const {
  if (gpuMode) return gpuView ? gpuPointer().x + _cameraX : NAN;
  return bmdView ? bmdView->mouseX() + _cameraX : NAN;
}

double TK_CameraView::mouseY() const {
  if (gpuMode) return gpuView ? gpuPointer().y + _cameraY : NAN;
  return bmdView ? bmdView->mouseY() + _cameraY : NAN;
}

}  // namespace tavik
