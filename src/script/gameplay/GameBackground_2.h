#pragma once
#include "script/gameplay/ParallaxBackground.h"

namespace script {

// The background of levels 16 to 22: the second sky, clouds 5 to 8, back trees of two kinds
// alternating at y 220 and the front trees at y 120.
class GameBackground_2 : public ParallaxBackground {
 public:
  static constexpr const char* CLASS_NAME = "script.gameplay.GameBackground_2";
  GameBackground_2();
};

}  // namespace script
