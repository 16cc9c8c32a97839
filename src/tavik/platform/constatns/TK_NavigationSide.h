/*
 * Upper-case side names, which do not match the lower-case "left" and "right" of TK_Align.
 */
#pragma once

namespace tavik {

class TK_NavigationSide {
 public:
  static constexpr const char* LEFT = "LEFT";
  static constexpr const char* RIGHT = "RIGHT";
  static constexpr const char* UP = "UP";
  static constexpr const char* DOWN = "DOWN";
};

}  // namespace tavik
