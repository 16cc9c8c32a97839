#pragma once
// STAND-IN for the level-complete window until the menus land: the earned stars and the three
// buttons (next level, restart, back to the levels screen).
#include <cstdint>

#include "script/menu/components/WindowBase.h"

namespace script {

class Game;

class CompleteWindow : public WindowBase {
 public:
  // The stars earned, 0 to 3: one each for every star collected, for the health rounded up at
  // its total, and for time left.
  std::int32_t showStats(const Game* game);
  void showAnimation() override;

  void pressNext();
  void pressRestart();
  void pressLevels();

  std::int32_t stars = 0;
};

}  // namespace script
