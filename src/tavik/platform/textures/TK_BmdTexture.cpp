/*
 * Pairs a frame's pixels with its placing rectangle and handles their release and copying.
 */
#include "tavik/platform/textures/TK_BmdTexture.h"

namespace tavik {

TK_BmdTexture::TK_BmdTexture(std::shared_ptr<runtime::BitmapData> data, const runtime::Rectangle& r)
    : bitmapData(std::move(data)), rect(r) {}

const std::shared_ptr<TK_BmdTexture>& TK_BmdTexture::EMPTY_FRAME() {
  // One instance serves every caller, so destroying it would blank it for all of them.
  static const auto* frame = new std::shared_ptr<TK_BmdTexture>(std::make_shared<TK_BmdTexture>(
      std::make_shared<runtime::BitmapData>(1, 1, true, 0xFFFFFFFF), runtime::Rectangle{0, 0, 1, 1}));
  return *frame;
}

void TK_BmdTexture::destroy() {
  if (bitmapData) bitmapData->dispose();
  bitmapData.reset();
  rect = {};
}

std::shared_ptr<TK_BmdTexture> TK_BmdTexture::clone() const {
  // With absent or disposed pixels the copy has null bitmapData but keeps the rectangle.
  return std::make_shared<TK_BmdTexture>(bitmapData && !bitmapData->disposed() ? bitmapData->clone() : nullptr, rect);
}

}  // namespace tavik
