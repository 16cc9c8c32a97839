#pragma once
#include <cstdint>

#include "runtime/Point.h"
#include "runtime/Rectangle.h"

namespace script {

// The game's build constants. The build switches stand at these values and the whole game is
// written for them: keyboard control, no walkthrough played or recorded, embedded levels opened
// by progress only, play from the levels screen. Geometry in px, times in frames.
class Settings {
 public:
  static constexpr std::int32_t ENABLE_BRANDING = 1;
  static constexpr bool CHINESSE_MODE = false;
  static constexpr std::int32_t SIMULATE_CONTROL = 0;
  static constexpr std::int32_t RECORD_CONTROL = 0;
  static constexpr std::int32_t START_FROM_LEVEL = 0;
  static constexpr std::int32_t ENABLE_ALL_LEVELS = 0;
  static constexpr std::int32_t EMBEDED_LEVELS = 1;
  static constexpr std::int32_t SHOW_STATS = 0;
  static constexpr std::int32_t CLEAR_SCORE = 0;
  // Levels of the game: the progress record's size, the last level for "next", the levels screen.
  static constexpr std::int32_t TOTAL_LEVELS = 30;
  // Frames of each half of a screen fade (to black, and back).
  static constexpr std::int32_t FADE_TIME = 20;
  // Physics steps per second: one step is 1/45 s.
  static constexpr std::int32_t PHYSIC_SPEED = 45;
  // The colour filter of every rendered picture and of the launch screen.
  static constexpr std::int32_t BRIGHTNESS = 4;
  static constexpr std::int32_t CONTRAST = 5;
  static constexpr std::int32_t SATURATION = 8;
  // The visible game area.
  static constexpr runtime::Rectangle VIEWPORT{0, -18, 700, 525};
  // The physics area, 50 px wider than the view on each side (nothing reads it).
  static constexpr runtime::Rectangle PHYSIC_VIEWPORT{-50, -18, 800, 525};
  // Where screens and windows (but "Game" and "gameMenu") put their origin.
  static constexpr runtime::Point VIEWPORT_CENTER{350, 260};
};

}  // namespace script
