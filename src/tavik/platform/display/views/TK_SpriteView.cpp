#include "tavik/platform/display/views/TK_SpriteView.h"

#include "tavik/platform/display/objects/TK_BmdSprite.h"
#include "tavik/platform/textures/TK_BmdAssets.h"

namespace tavik {

TK_SpriteView* TK_SpriteView::create(const runtime::ClassInfo& spriteClass, bool smoothing) {
  TK_BmdAssets::getTexturesByClass(spriteClass);  // the store's errors, before a view is taken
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
  bmdSprite = std::make_shared<TK_BmdSprite>(spriteClass_, smoothing_);
  bmdView = bmdSprite;
  TK_View::constructor();
}

void TK_SpriteView::dispose() {
  if (disposed) {
    TK_View::dispose();  // the trace
    return;
  }
  TK_View::dispose();
  bmdSprite.reset();
  spriteClass_ = nullptr;
  release();
}

std::string TK_SpriteView::toString() const { return "TK_SpriteView [" + name_ + "]"; }

bool TK_SpriteView::smoothing() const { return bmdSprite && bmdSprite->smoothing(); }

void TK_SpriteView::setSmoothing(bool v) {
  if (bmdSprite) bmdSprite->setSmoothing(v);
}

// A disposed view has no canvas: reads give 0 and writes are ignored.
int TK_SpriteView::cropBottom() const { return canvas() ? canvas()->cropBottom() : 0; }
int TK_SpriteView::cropTop() const { return canvas() ? canvas()->cropTop() : 0; }
int TK_SpriteView::cropLeft() const { return canvas() ? canvas()->cropLeft() : 0; }
int TK_SpriteView::cropRight() const { return canvas() ? canvas()->cropRight() : 0; }

void TK_SpriteView::setCropBottom(int v) {
  if (canvas()) canvas()->setCropBottom(v);
}

void TK_SpriteView::setCropTop(int v) {
  if (canvas()) canvas()->setCropTop(v);
}

void TK_SpriteView::setCropLeft(int v) {
  if (canvas()) canvas()->setCropLeft(v);
}

void TK_SpriteView::setCropRight(int v) {
  if (canvas()) canvas()->setCropRight(v);
}

TK_BmdShape* TK_SpriteView::canvas() const { return bmdSprite ? bmdSprite->canvas().get() : nullptr; }

}  // namespace tavik
