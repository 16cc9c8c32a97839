#pragma once
#include "script/gameplay/ParallaxBackground.h"

namespace script {

// The green background of levels 1 to 15 and of the menus: sky, clouds 1 to 4, the back trees
// at y 215 and the front trees at y 260.
class GameBackground : public ParallaxBackground {
 public:
  static constexpr const char* CLASS_NAME = "script.gameplay.GameBackground";
  GameBackground();
};

}  // namespace script
