#pragma once
#include <cstdint>

namespace script {

// The draw order of objects within an object layer, lowest at the bottom: the value a level
// object gives its `sortingPriority` when it is made (0 when it sets none).
class SortingPriority {
 public:
  static constexpr std::uint32_t ZERO = 0;           // rails, buttons
  static constexpr std::uint32_t BACK_GEAR = 1;      // checkpoints, boxes, islands, clouds, doors
  static constexpr std::uint32_t BACK_MONSTERS = 2;  // enemies, chests
  static constexpr std::uint32_t HERO = 3;
  static constexpr std::uint32_t FRONT_GEAR = 4;      // levers, elevators
  static constexpr std::uint32_t FRONT_MONSTERS = 5;  // spike objects
  static constexpr std::uint32_t EFFECTS = 6;         // bullets, star effects
};

}  // namespace script
