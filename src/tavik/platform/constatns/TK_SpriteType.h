/*
 * Text names of sprite kinds in camel case; the constant's name does not always give the text, as
 * SCALABLE_SPRITE is "tavikSprite".
 */
#pragma once

namespace tavik {

class TK_SpriteType {
 public:
  static constexpr const char* VECTOR_SPRITE = "vectorSprite";
  static constexpr const char* BITMAP_SPRITE = "bitmapSprite";
  static constexpr const char* BITMAP_CLIP = "bitmapClip";
  static constexpr const char* BITMAP_BUTTON = "bitmapButton";
  static constexpr const char* TAVIK_CLIP = "tavikClip";
  static constexpr const char* SCALABLE_SPRITE = "tavikSprite";
  static constexpr const char* ROTATING_SPRITE = "rotatingSprite";
};

}  // namespace tavik
