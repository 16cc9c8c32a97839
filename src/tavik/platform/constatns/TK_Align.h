#pragma once
#include <string_view>

namespace tavik {

class TK_Align {
 public:
  static constexpr const char* NONE = "none";
  static constexpr const char* ZERO = "zero";
  static constexpr const char* CENTER = "center";
  static constexpr const char* TOP = "top";
  static constexpr const char* BOTTOM = "bottom";
  static constexpr const char* LEFT = "left";
  static constexpr const char* RIGHT = "right";

  // Exact, case-sensitive: none, zero, center, left, right.
  static bool isValidHorisontal(std::string_view value);
  // Exact, case-sensitive: none, zero, center, top, bottom.
  static bool isValidVertical(std::string_view value);
};

}  // namespace tavik
