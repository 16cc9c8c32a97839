#pragma once
// STAND-IN for the game's level documents until the level content lands: the texts of the
// level documents compiled into the program (levels/Level_N.xml), by level number.
#include <cstdint>
#include <string_view>

namespace script {

class Levels {
 public:
  static constexpr std::int32_t TOTAL_LEVELS = 30;

  // The text of level n (1 to 30) as compiled in; empty for any other number and for a level
  // the program does not hold.
  static std::string_view getText(std::int32_t levelNumber);
};

}  // namespace script
