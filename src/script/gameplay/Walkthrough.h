#pragma once
#include <cstdint>
#include <string_view>

namespace script {

// The recorded walkthroughs of the levels, as the walkthrough player reads them: the recordings
// compiled at build time from walkthroughs/Level_<n>.txt (level 1's so far). Walkthroughs are a
// development feature (the game's switches keep the player off); a level without one has an
// empty recording.
class Walkthrough {
 public:
  static constexpr std::int32_t TOTAL_LEVELS = 30;

  // The recording of level n (1 to 30); empty when there is none, and for any other number.
  static std::string_view getLevel(std::int32_t levelNumber);
};

}  // namespace script
