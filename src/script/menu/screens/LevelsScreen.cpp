// STAND-IN: see LevelsScreen.h.
#include "script/menu/screens/LevelsScreen.h"

#include "tavik/platform/events/TK_GameEvent.h"

namespace script {

void LevelsScreen::pressLevel(std::int32_t levelNumber) {
  if (!gameScore || levelNumber < 1 || levelNumber > gameScore->openedLevels()) return;
  tavik::GameFlowRecord record{tavik::TK_GameEvent::START_LEVEL, levelNumber};
  dispatchGameEvent(tavik::TK_GameEvent::START_LEVEL, record);
}

}  // namespace script
