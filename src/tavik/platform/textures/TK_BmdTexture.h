#pragma once
#include <memory>

#include "runtime/BitmapData.h"
#include "runtime/Rectangle.h"

namespace tavik {

// One rasterised frame: its pixels and the rectangle that places the top-left pixel relative to
// the clip's registration point (width and height: the bitmap's size, px). Shared by the asset
// that owns it and every display object that paints it.
class TK_BmdTexture {
 public:
  TK_BmdTexture() = default;
  TK_BmdTexture(std::shared_ptr<runtime::BitmapData> bitmapData, const runtime::Rectangle& rect);

  // A 1 x 1 texture of one opaque white pixel, rect (0, 0, 1, 1).
  static const std::shared_ptr<TK_BmdTexture>& EMPTY_FRAME();

  // Frees the pixels (painters of this frame then show nothing) and clears both fields.
  void destroy();
  // A copy with its own pixels.
  std::shared_ptr<TK_BmdTexture> clone() const;

  std::shared_ptr<runtime::BitmapData> bitmapData;
  runtime::Rectangle rect;
};

}  // namespace tavik
