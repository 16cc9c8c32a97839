/*
 * Text names of object kinds in lower case with underscores; an exact comparison must keep that
 * spelling.
 */
#pragma once

namespace tavik {

class TK_ObjectType {
 public:
  static constexpr const char* SIMPLE_OBJECT = "simple_object";
  static constexpr const char* PHYSIC_OBJECT = "physic_object";
  static constexpr const char* SPRITE_OBJECT = "sprite_object";
  static constexpr const char* TAVIK_OBJECT = "tavik_object";
};

}  // namespace tavik
