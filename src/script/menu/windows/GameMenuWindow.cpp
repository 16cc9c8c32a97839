// STAND-IN: see GameMenuWindow.h.
#include "script/menu/windows/GameMenuWindow.h"

#include "tavik/platform/events/TK_GameEvent.h"

namespace script {

void GameMenuWindow::pressResume() {
  closeWindow();
  dispatchGameEvent(tavik::TK_GameEvent::RESUME_GAME);
}

void GameMenuWindow::pressRestart() { dispatchGameEvent(tavik::TK_GameEvent::RESTART_LEVEL); }

void GameMenuWindow::pressLevels() {
  closeWindow();
  changeScreen("Levels");
}

}  // namespace script
