/*
 * Text names of layer kinds; compare them by content, since `==` on two `const char*` compares
 * addresses.
 */
#pragma once

namespace tavik {

class TK_LayerType {
 public:
  static constexpr const char* BACKGROUND = "background";
  static constexpr const char* MATERIAL = "material";
  static constexpr const char* SPRITES = "sprites";
  static constexpr const char* OBJECTS = "objects";
  static constexpr const char* PHYSIC = "physic";
};

}  // namespace tavik
