#pragma once
// STAND-IN for the pause window until the menus land: the level number and the buttons.
#include <cstdint>

#include "script/menu/components/WindowBase.h"

namespace script {

class GameMenuWindow : public WindowBase {
 public:
  void setLevelNumber(std::int32_t levelNumber) { this->levelNumber = levelNumber; }

  void pressResume();
  void pressRestart();
  void pressLevels();

  std::int32_t levelNumber = 0;
};

}  // namespace script
