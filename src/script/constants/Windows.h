#pragma once

namespace script {

// The names of the menu windows, as the screen manager registers them.
class Windows {
 public:
  static constexpr const char* SETTINGS = "settings";
  static constexpr const char* COMPLETE = "complete";
  static constexpr const char* GAME_MENU = "gameMenu";
  static constexpr const char* GAME_OVER = "gameOver";
};

}  // namespace script
