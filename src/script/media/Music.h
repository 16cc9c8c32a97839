#pragma once
#include <array>
#include <cstdint>

namespace script {

// The game's three looping music tracks (sound classes of assets/music), registered with the
// music player in this order, so their indices are the track numbers below.
class Music {
 public:
  static constexpr const char* Track_1 = "Track_1";  // menus
  static constexpr const char* Track_2 = "Track_2";  // levels 1 to 15
  static constexpr const char* Track_3 = "Track_3";  // levels 16 to 30
  static constexpr std::array<const char*, 3> TRACKS{Track_1, Track_2, Track_3};

  static constexpr std::uint32_t MENU_TRACK = 0;
  static constexpr std::uint32_t FIRST_LEVELS_TRACK = 1;
  static constexpr std::uint32_t LAST_LEVELS_TRACK = 2;
  // The track of a level: 1 for levels up to 15, 2 after.
  static constexpr std::uint32_t trackOfLevel(std::uint32_t levelNumber) {
    return levelNumber <= 15 ? FIRST_LEVELS_TRACK : LAST_LEVELS_TRACK;
  }
};

}  // namespace script
