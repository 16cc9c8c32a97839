#pragma once
// STAND-IN for the hero until the game objects land: only the hero's position, which the
// positional sound reads. The hero writes it when it is made, when it respawns and on every tick
// of its update until it has completed the level.
#include <cstdint>

namespace script {

class Hero {
 public:
  // The hero's position in whole world px.
  static std::int32_t posX;
  static std::int32_t posY;
};

}  // namespace script
