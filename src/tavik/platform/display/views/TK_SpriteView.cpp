#include "tavik/platform/display/views/TK_SpriteView.h"

#include "tavik/platform/display/objects/TK_BmdSprite.h"
#include "tavik/platform/display/objects/TK_GpuSprite.h"
#include "tavik/platform/textures/TK_BmdAssets.h"
#include "tavik/platform/textures/TK_GpuAssets.h"

namespace tavik {

TK_SpriteView* TK_SpriteView::create(const runtime::ClassInfo& spriteClass, bool smoothing) {
  // The bitmap store's errors come before a view is taken; the GPU tables never throw (a
  // missing texture shows nothing).
  if (!gpuMode) TK_BmdAssets::getTexturesByClass(spriteClass);
  return acquire([&](TK_SpriteView& view) { view.setSpriteClass(spriteClass, smoothing); });
}

TK_SpriteView* TK_SpriteView::createByName(std::string_view name, bool smoothing) {
  return create(TK_BmdAssets::getDefinition(name), smoothing);
}

void TK_SpriteView::setSpriteClass(const runtime::ClassInfo& spriteClass, bool smoothing) {
  name_ = getClassName(spriteClass);
  spriteClass_ = &spriteClass;
  smoothing_ = smoothing;
}

void TK_SpriteView::constructor() {
  if (gpuMode) {
    gpuSprite = std::make_shared<TK_GpuSprite>(spriteClass_ ? TK_GpuAssets::getTextureByClass(*spriteClass_) : nullptr);
    gpuSprite->setTouchable(false);
    gpuView = gpuSprite;
  } else {
    bmdSprite = std::make_shared<TK_BmdSprite>(spriteClass_, smoothing_);
    bmdView = bmdSprite;
  }
  TK_View::constructor();
}

void TK_SpriteView::dispose() {
  if (disposed) {
    TK_View::dispose();  // the trace
    return;
  }
  TK_View::dispose();
  bmdSprite.reset();
  gpuSprite.reset();
  spriteClass_ = nullptr;
  release();
}

std::string TK_SpriteView::toString() const { return "TK_SpriteView [" + name_ + "]"; }

// GPU mode: writes are ignored and reads give false.
bool TK_SpriteView::smoothing() const { return !gpuMode && bmdSprite && bmdSprite->smoothing(); }

void TK_SpriteView::setSmoothing(bool v) {
  if (!gpuMode && bmdSprite) bmdSprite->setSmoothing(v);
}

// A disposed view has no back end: reads give 0 and writes are ignored.
int TK_SpriteView::cropBottom() const {
  if (gpuMode) return gpuSprite ? gpuSprite->cropBottom() : 0;
  return canvas() ? canvas()->cropBottom() : 0;
}

int TK_SpriteView::cropTop() const {
  if (gpuMode) return gpuSprite ? gpuSprite->cropTop() : 0;
  return canvas() ? canvas()->cropTop() : 0;
}

int TK_SpriteView::cropLeft() const {
  if (gpuMode) return gpuSprite ? gpuSprite->cropLeft() : 0;
  return canvas() ? canvas()->cropLeft() : 0;
}

int TK_SpriteView::cropRight() const {
  if (gpuMode) return gpuSprite ? gpuSprite->cropRight() : 0;
  return canvas() ? canvas()->cropRight() : 0;
}

void TK_SpriteView::setCropBottom(int v) {
  if (gpuMode) {
    if (gpuSprite) gpuSprite->setCropBottom(v);
  } else if (canvas()) {
    canvas()->setCropBottom(v);
  }
}

void TK_SpriteView::setCropTop(int v) {
  if (gpuMode) {
    if (gpuSprite) gpuSprite->setCropTop(v);
  } else if (canvas()) {
    canvas()->setCropTop(v);
  }
}

void TK_SpriteView::setCropLeft(int v) {
  if (gpuMode) {
    if (gpuSprite) gpuSprite->setCropLeft(v);
  } else if (canvas()) {
    canvas()->setCropLeft(v);
  }
}

void TK_SpriteView::setCropRight(int v) {
  if (gpuMode) {
    if (gpuSprite) gpuSprite->setCropRight(v);
  } else if (canvas()) {
    canvas()->setCropRight(v);
  }
}

TK_BmdShape* TK_SpriteView::canvas() const { return bmdSprite ? bmdSprite->canvas().get() : nullptr; }

}  // namespace tavik
