// STAND-IN: see GameScreen.h.
#include "script/menu/screens/GameScreen.h"

#include "script/gameplay/Game.h"
#include "script/gameplay/GameGUI.h"
#include "tavik/platform/events/TK_GameEvent.h"

namespace script {

GameScreen::GameScreen(Game* owner) : game(owner) {
  addView(game);
  addView(game->gui);
  game->gui->btnPause->addEventCallback("buttonTriggered", runtime::delegate<&GameScreen::onPause>(this));
}

GameScreen::~GameScreen() { game->gui->btnPause->removeEventCallback("buttonTriggered", runtime::delegate<&GameScreen::onPause>(this)); }

void GameScreen::dispose() {
  if (!disposed) {
    if (game->gui->parent() == this) removeView(game->gui);
    if (game->parent() == this) removeView(game);
  }
  tavik::TK_Screen::dispose();
}

void GameScreen::onPause(runtime::Event&) {
  dispatchGameEvent(tavik::TK_GameEvent::PAUSE_GAME);
  openWindow("gameMenu");
}

}  // namespace script
