// STAND-IN: see GameOverWindow.h.
#include "script/menu/windows/GameOverWindow.h"

#include "script/branding/Dovra.h"
#include "tavik/platform/events/TK_GameEvent.h"

namespace script {

void GameOverWindow::showAnimation() {
  WindowBase::showAnimation();
  Dovra::showMidRoll();
}

void GameOverWindow::pressRestart() { dispatchGameEvent(tavik::TK_GameEvent::RESTART_LEVEL); }

}  // namespace script
