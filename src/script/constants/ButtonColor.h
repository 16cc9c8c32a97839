#pragma once
#include <cstdint>

namespace script {

// The colour frames (from 1) of the menu buttons' back and top clips.
class ButtonColor {
 public:
  static constexpr std::int32_t GREEN = 1;   // a button's own colour
  static constexpr std::int32_t ORANGE = 2;  // selected
  static constexpr std::int32_t BLUE = 3;
  static constexpr std::int32_t CYAN = 4;
  static constexpr std::int32_t GRAY = 5;  // disabled
};

}  // namespace script
