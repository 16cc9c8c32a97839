/*
 * Looks up an asset's frame list by name and passes the current frame to a pooled canvas shape,
 * which does the painting. The canvas is made before any content loads, since redrawFrame() paints
 * through it. Mirroring scales the canvas, leaving the sprite's own scale free for its user. After
 * dispose() the canvas is null, so methods that draw or hit-test check for it.
 */
#include "tavik/platform/display/objects/TK_BmdSprite.h"

#include "tavik/platform/constatns/TK_SpriteType.h"
#include "tavik/platform/textures/TK_BmdAssets.h"

namespace tavik {

TK_BmdSprite::TK_BmdSprite(const runtime::ClassInfo* spriteClass, bool smoothing) {
  type_ = TK_SpriteType::BITMAP_SPRITE;
  smoothing_ = smoothing;
  canvas_ = TK_BmdShape::create(nullptr, smoothing);
  addChild(canvas_);
  if (spriteClass) initContent(*spriteClass);
}

TK_BmdSprite::~TK_BmdSprite() = default;

void TK_BmdSprite::initContent(const runtime::ClassInfo& spriteClass) { initContentByName(spriteClass.qualifiedName); }

void TK_BmdSprite::initContentByName(const std::string& name) {
  setName(name);
  const auto& asset = TK_BmdAssets::getAssetByName(name);
  if (!asset->frames) TK_BmdAssets::texturesError(name);
  frames_ = asset->frames;
  redrawFrame();
}

void TK_BmdSprite::dispose() {
  frames_.reset();
  if (canvas_) {
    // The shape's own dispose() does not detach it, so without this step the pool could hand out a
    // canvas that is still a child here.
    if (canvas_->parent() == this) removeChild(canvas_.get());
    canvas_->dispose();
    canvas_.reset();
  }
}

std::shared_ptr<TK_BmdTexture> TK_BmdSprite::frameAt(std::uint32_t n) const {
  // Frames count from 1, so 0 and numbers past the end give null, which clears the canvas.
  if (!frames_ || n < 1 || n > frames_->size()) return nullptr;
  return (*frames_)[n - 1];
}

void TK_BmdSprite::redrawFrame() {
  if (canvas_) canvas_->setFrame(frameAt(currentFrame_));
}

bool TK_BmdSprite::pixelPerfectClick() const {
  if (!canvas_) return false;
  // The top byte is alpha: 0x40FF0000 gives 0x40 and is a hit, 0x00FFFFFF gives 0 and is a miss.
  return (canvas_->getPixelColor(canvas_->mouseX(), canvas_->mouseY()) >> 24) != 0;
}

std::shared_ptr<TK_BmdSprite> TK_BmdSprite::clone() const {
  auto copy = std::make_shared<TK_BmdSprite>(nullptr, smoothing_);
  copy->initContentByName(name());
  return copy;
}

void TK_BmdSprite::setFlipH(bool v) {
  flipH_ = v;
  if (canvas_) canvas_->setScaleX(v ? -1 : 1);
}

void TK_BmdSprite::setFlipV(bool v) {
  flipV_ = v;
  if (canvas_) canvas_->setScaleY(v ? -1 : 1);
}

void TK_BmdSprite::setSmoothing(bool v) {
  smoothing_ = v;
  if (!canvas_) return;
  canvas_->setSmoothing(v);
  redrawFrame();
}

std::shared_ptr<runtime::BitmapData> TK_BmdSprite::bitmapData() {
  if (currentFrame_ == 0) currentFrame_ = 1;
  auto frame = frameAt(currentFrame_);
  return frame ? frame->bitmapData : nullptr;
}

}  // namespace tavik
