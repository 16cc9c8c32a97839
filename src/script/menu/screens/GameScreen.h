#pragma once
#include "script/menu/screens/ScreenBase.h"

namespace script {

class Game;

// The screen "Game": the running level (the game's view) with its HUD above it. The HUD's pause
// button raises {type "tk_pauseGame"} and then asks for the window "gameMenu", so the game is
// paused before the window starts showing. No show or hide animation; it keeps its own position
// and scale. The game and its HUD are the game's: the screen only shows them. Made with
// TK_View::construct.
class GameScreen : public ScreenBase {
 public:
  ~GameScreen() override;
  void dispose() override;

  Game* game;

 protected:
  friend class tavik::TK_View;
  explicit GameScreen(Game* game);

 private:
  void onPause(runtime::Event&);
};

}  // namespace script
