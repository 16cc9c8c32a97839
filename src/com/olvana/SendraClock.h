#pragma once
#include <cstdint>
#include <functional>

namespace olvana {

// The wall clock of the operations SDK (Unix time in milliseconds): session, level and move
// timers, event dates and the install date read it. Tests replace it; nothing of the game's
// simulation reads it.
class SendraClock {
 public:
  static std::int64_t now();
  // An empty function restores the system clock.
  static void setForTests(std::function<std::int64_t()> clock);
};

}  // namespace olvana
