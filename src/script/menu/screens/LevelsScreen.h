#pragma once
// STAND-IN for the levels screen until the menus land: the progress record it shows and the
// level buttons, as pressLevel(n).
#include <cstdint>
#include <memory>

#include "tavik/platform/display/screenManager/TK_Screen.h"
#include "tavik/platform/progress/TK_GameScore.h"

namespace script {

class LevelsScreen : public tavik::TK_Screen {
 public:
  // The button of level n: raises "tk_startLevel" with n when the level is opened.
  void pressLevel(std::int32_t levelNumber);
  // Back to the main screen.
  void back() { changeScreen("Main"); }

  std::shared_ptr<tavik::TK_GameScore> gameScore;
};

}  // namespace script
