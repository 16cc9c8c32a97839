#pragma once
#include <optional>
#include <string_view>

namespace tavik {

// The level documents compiled into the program from levels/Level_N.xml.
class EmbeddedLevels {
 public:
  // The text of "Level_N.xml", or none when the program holds no such level.
  static std::optional<std::string_view> get(int number);
  // How many level documents the program holds.
  static unsigned count();
};

}  // namespace tavik
