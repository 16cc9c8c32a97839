/*
 * Integer codes for the ways of composing a map's tiles, with 0 for none.
 */
#pragma once
#include <cstdint>

namespace tavik {

class TK_TilesComposing {
 public:
  static constexpr std::int32_t NONE = 0;
  static constexpr std::int32_t BY_ROOMS = 1;
  static constexpr std::int32_t VERTICAL = 2;
  static constexpr std::int32_t HORISONTAL = 3;
  static constexpr std::int32_t ALL_MAP = 4;
};

}  // namespace tavik
