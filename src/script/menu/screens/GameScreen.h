#pragma once
// STAND-IN for the game screen until the menus land: the game's view with its HUD above it; the
// HUD's pause button raises "tk_pauseGame" and opens "gameMenu".
#include "tavik/platform/display/screenManager/TK_Screen.h"

namespace runtime {
class Event;
}

namespace script {

class Game;

class GameScreen : public tavik::TK_Screen {
 public:
  explicit GameScreen(Game* game);
  ~GameScreen() override;
  void dispose() override;

  // The pause button's "buttonTriggered".
  void onPause(runtime::Event& event);

  Game* game;
};

}  // namespace script
