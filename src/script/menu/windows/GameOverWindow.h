#pragma once
// STAND-IN for the game-over window until the menus land: its restart button.
#include "script/menu/components/WindowBase.h"

namespace script {

class GameOverWindow : public WindowBase {
 public:
  void showAnimation() override;
  void pressRestart();
};

}  // namespace script
