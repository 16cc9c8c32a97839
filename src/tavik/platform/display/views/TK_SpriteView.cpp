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

namespace {
// The crop edges live on the GPU sprite in GPU mode and on the bitmap sprite's canvas otherwise.
// A disposed view has no back end: reads give 0 and writes are ignored.
template <class F>
int readCrop(const TK_GpuSprite* gpu, const TK_BmdShape* canvas, F&& f) {
  if (TK_View::gpuMode) return gpu ? f(*gpu) : 0;
  return canvas ? f(*canvas) : 0;
}

template <class F>
void writeCrop(TK_GpuSprite* gpu, TK_BmdShape* canvas, F&& f) {
  if (TK_View::gpuMode) {
    if (gpu) f(*gpu);
  } else if (canvas) {
    f(*canvas);
  }
}
}  // namespace

int TK_SpriteView::cropBottom() const {
  return readCrop(gpuSprite.get(), canvas(), [](const auto& o) { return o.cropBottom(); });
}

int TK_SpriteView::cropTop() const {
  return readCrop(gpuSprite.get(), canvas(), [](const auto& o) { return o.cropTop(); });
}

int TK_SpriteView::cropLeft() const {
  return readCrop(gpuSprite.get(), canvas(), [](const auto& o) { return o.cropLeft(); });
}

int TK_SpriteView::cropRight() const {
  return readCrop(gpuSprite.get(), canvas(), [](const auto& o) { return o.cropRight(); });
}

void TK_SpriteView::setCropBottom(int v) {
  writeCrop(gpuSprite.get(), canvas(), [&](auto& o) { o.setCropBottom(v); });
}

void TK_SpriteView::setCropTop(int v) {
  writeCrop(gpuSprite.get(), canvas(), [&](auto& o) { o.setCropTop(v); });
}

void TK_SpriteView::setCropLeft(int v) {
  writeCrop(gpuSprite.get(), canvas(), [&](auto& o) { o.setCropLeft(v); });
}

void TK_SpriteView::setCropRight(int v) {
  writeCrop(gpuSprite.get(), canvas(), [&](auto& o) { o.setCropRight(v); });
}

TK_BmdShape* TK_SpriteView::canvas() const { return bmdSprite ? bmdSprite->canvas().get() : nullptr; }

}  // namespace tavik
