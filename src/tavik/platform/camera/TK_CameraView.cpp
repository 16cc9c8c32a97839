#include "tavik/platform/camera/TK_CameraView.h"

#include <algorithm>
#include <cmath>

#include "runtime/DisplayObjectContainer.h"
#include "tavik/platform/constatns/TK_GlobalConstants.h"
#include "tavik/platform/data/TK_ObjectPointer.h"
#include "tavik/platform/display/TK_DynamicBackground.h"
#include "tavik/platform/display/TK_Layer.h"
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

// A tile released since the tiles camera's pass (its view gone, or the pooled tile already made
// again for another cell) is no longer in this container and stays out of the sort.
void TK_CameraView::sortTiles(TK_Layer& layer) {
  runtime::DisplayObjectContainer* container = layer.bmdContainer.get();
  if (!container || !layer.tiles) return;
  const std::uint32_t n = static_cast<std::uint32_t>(container->numChildren());
  for (TK_Tile* tile : *layer.tiles) {
    if (tile->z >= n || !tile->isAdded || !tile->bmdView || tile->bmdView->parent() != container) continue;
    const std::uint32_t index = layer.invertSorting ? n - tile->z - 1 : tile->z;
    container->setChildIndex(tile->bmdView.get(), static_cast<int>(index));
  }
}

void TK_CameraView::sortObjects(TK_Layer& layer) {
  runtime::DisplayObjectContainer* container = layer.bmdContainer.get();
  if (!container) return;
  sortingArray.clear();
  for (TK_ObjectPointer* p = layer.objectList->firstItem; p; p = p->next)
    if (p->object) sortingArray.push_back(p->object);
  std::stable_sort(sortingArray.begin(), sortingArray.end(), [](const TK_GameObject* a, const TK_GameObject* b) {
    return a->sortingPriority < b->sortingPriority;
  });
  const std::size_t n = static_cast<std::size_t>(container->numChildren());
  std::size_t index = 0;
  for (TK_GameObject* object : sortingArray) {
    if (index >= n) break;
    // A view that is not in this container (not shown yet) takes no place.
    if (!object->bmdView || object->bmdView->parent() != container) continue;
    container->setChildIndex(object->bmdView.get(), static_cast<int>(index++));
  }
  sortingArray.clear();
  layer.resort = false;
}

double TK_CameraView::mouseX() const { return bmdView ? bmdView->mouseX() + _cameraX : NAN; }
double TK_CameraView::mouseY() const { return bmdView ? bmdView->mouseY() + _cameraY : NAN; }

}  // namespace tavik
