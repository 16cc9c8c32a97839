/*
 * Puts a running game and its HUD on screen and turns the pause button's event into a pause and a
 * menu window.
 */
#include "script/menu/screens/GameScreen.h"

#include "script/constants/Windows.h"
#include "script/gameplay/Game.h"
#include "script/gameplay/GameGUI.h"
#include "script/menu/components/buttons/ButtonEvent.h"
#include "script/menu/gui/PauseButton.h"
#include "tavik/platform/events/TK_GameEvent.h"

namespace script {

GameScreen::GameScreen(Game* owner) : game(owner) {
  // The game goes in first so that the HUD lies above it.
  addView(game);
  addView(game->gui);
  game->gui->btnPause->addEventListener(ButtonEvent::TRIGGERED, runtime::delegate<&GameScreen::onPause>(this));
}

GameScreen::~GameScreen() {
  if (!disposed) GameScreen::dispose();
}

void GameScreen::dispose() {
  if (!disposed) {
    if (game->gui) {
      // The button belongs to the game's HUD and may outlive this screen, so it must not keep a
      // delegate to it.
      game->gui->btnPause->removeEventListener(ButtonEvent::TRIGGERED, runtime::delegate<&GameScreen::onPause>(this));
      if (game->gui->parent() == this) removeView(game->gui);
    }
    if (game->parent() == this) removeView(game);
  }
  ScreenBase::dispose();
}

void GameScreen::onPause(runtime::Event&) {
  dispatchGameEvent(tavik::TK_GameEvent::PAUSE_GAME);
  openWindow(Windows::GAME_MENU);
}

}  // namespace script
