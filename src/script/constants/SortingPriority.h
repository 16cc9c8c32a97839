#pragma once
#include <cstdint>

namespace script {

// Draw-order ranks of level objects within their layer: higher values are drawn in front.
class SortingPriority {
 public:
  static constexpr std::uint32_t ZERO = 0;
  static constexpr std::uint32_t BACK_GEAR = 1;
  static constexpr std::uint32_t BACK_MONSTERS = 2;
  static constexpr std::uint32_t HERO = 3;
  static constexpr std::uint32_t FRONT_GEAR = 4;
  static constexpr std::uint32_t FRONT_MONSTERS = 5;
  static constexpr std::uint32_t EFFECTS = 6;
};

}  // namespace script
