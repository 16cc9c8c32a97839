#include "tavik/platform/camera/TK_CameraView.h"

#include <cmath>

#include "tavik/platform/constatns/TK_GlobalConstants.h"
#include "tavik/platform/display/TK_DynamicBackground.h"
#include "tavik/platform/display/TK_Layer.h"
#include "tavik/platform/display/views/TK_SpriteView.h"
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

void TK_CameraView::redrawLayers(const std::vector<TK_Layer*>& layers, bool redrawStatic) {
  for (TK_Layer* layer : layers) {
    if (layer->isStatic && !redrawStatic) continue;
    layer->setPosition(-_cameraX, -_cameraY);
  }
}

double TK_CameraView::worldMouseX() const { return bmdView ? bmdView->mouseX() + _cameraX : NAN; }
double TK_CameraView::worldMouseY() const { return bmdView ? bmdView->mouseY() + _cameraY : NAN; }

}  // namespace tavik
