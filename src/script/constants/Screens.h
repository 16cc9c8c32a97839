#pragma once

namespace script {

// The names of the menu screens, as the screen manager registers them.
class Screens {
 public:
  static constexpr const char* MAIN = "Main";
  static constexpr const char* LEVELS = "Levels";
  static constexpr const char* GAME = "Game";
};

}  // namespace script
