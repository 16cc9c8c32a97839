#pragma once
#include <cstdint>
#include <string_view>

namespace script {

// The recorded walkthroughs of the 30 levels, as the walkthrough player reads them. This build
// carries none (walkthroughs are a development feature that the build switches keep off):
// every level's recording is empty.
class Walkthrough {
 public:
  static constexpr std::int32_t TOTAL_LEVELS = 30;

  // The recording of level n (1 to 30); empty when there is none, and for any other number.
  static std::string_view getLevel(std::int32_t levelNumber);
};

}  // namespace script
