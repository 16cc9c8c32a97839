#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tavik/platform/textures/TK_BmdTexture.h"

namespace tavik {

// The frames of one asset, frame n at position n - 1. The asset owns the list; display objects
// hold the same list (never a copy), so frames replaced in place reach them at their next redraw.
using BmdFrames = std::vector<std::shared_ptr<TK_BmdTexture>>;

// One rasterised library clip, kept by the asset store for the whole run.
class TK_Asset {
 public:
  TK_Asset() = default;
  TK_Asset(std::string name, std::string type, bool alpha = true, std::optional<std::string> quality = std::nullopt);

  // Destroys every frame, clears name, type and quality and leaves `frames` absent (null).
  void destroy();

  // The store key: the library class's qualified name, or a name given by the caller.
  std::string name;
  // TK_SpriteType::BITMAP_SPRITE (one frame) or BITMAP_CLIP (several).
  std::string type;
  // Empty until drawn; null once destroyed.
  std::shared_ptr<BmdFrames> frames = std::make_shared<BmdFrames>();
  // True: transparent bitmaps, measured with strokes unless a quality is set. False: opaque
  // bitmaps on black, measured without strokes.
  bool alpha = true;
  // Drawing quality name; none means "high". A quality also measures without strokes.
  std::optional<std::string> quality;
  // Margin in px added on every side of each frame.
  std::uint32_t padding = 0;
};

}  // namespace tavik
