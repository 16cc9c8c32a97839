/*
 * Integer camera modes; TK_TilesCamera streams backgrounds by room range only for FREE_SCROLL.
 */
#pragma once
#include <cstdint>

namespace tavik {

class TK_CameraMode {
 public:
  static constexpr std::int32_t ROOM_BY_ROOM = 1;
  static constexpr std::int32_t FREE_SCROLL = 2;
};

}  // namespace tavik
