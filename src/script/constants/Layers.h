#pragma once

namespace script {

// The names of the game's world layers. The engine core makes six of them (all but STATIC_FRONT,
// which names no layer: a level layer of that name is skipped by the loader).
class Layers {
 public:
  static constexpr const char* STATIC_BACK = "Static_Back";
  static constexpr const char* DYNAMIC_BACK = "Dynamic_Back";
  static constexpr const char* GROUND_BACK = "Ground_Back";
  static constexpr const char* GROUND_FRONT = "Ground_Front";
  static constexpr const char* GRASS = "Grass";
  static constexpr const char* DYNAMIC_FRONT = "Dynamic_Front";
  static constexpr const char* STATIC_FRONT = "Static_Front";
};

}  // namespace script
