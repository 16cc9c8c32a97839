// STAND-IN: see CompleteWindow.h.
#include "script/menu/windows/CompleteWindow.h"

#include <cmath>

#include "script/branding/Dovra.h"
#include "script/gameplay/Game.h"
#include "tavik/platform/events/TK_GameEvent.h"

namespace script {

std::int32_t CompleteWindow::showStats(const Game* game) {
  stars = 0;
  if (!game) return stars;
  if (game->starsCollected == game->starsTotal) ++stars;
  if (std::ceil(game->healthAmount) == game->healthTotal) ++stars;
  if (game->timeTotal > game->timeElapsed) ++stars;
  return stars;
}

void CompleteWindow::showAnimation() {
  WindowBase::showAnimation();
  Dovra::showMidRoll();
}

void CompleteWindow::pressNext() { dispatchGameEvent(tavik::TK_GameEvent::NEXT_LEVEL); }

void CompleteWindow::pressRestart() { dispatchGameEvent(tavik::TK_GameEvent::RESTART_LEVEL); }

void CompleteWindow::pressLevels() {
  closeWindow();
  changeScreen("Levels");
}

}  // namespace script
