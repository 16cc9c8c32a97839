#pragma once
#include <cstdint>

namespace runtime {

// The runtime's millisecond clock since start. The window host runs it on real time; the
// headless host and tests on a virtual time that the loop sets to frame x 1000/60, so runs repeat.
class Clock {
 public:
  // Milliseconds since start (whole ms), as the engine's timers and slices read it.
  static int getTimer();
  static double millis();

  static void useRealTime();     // restarts at 0 from now
  static void useVirtualTime();  // holds the value given to setVirtualMillis
  static bool isVirtual();
  static void setVirtualMillis(double ms);

  // Wall-clock time in Unix milliseconds (real in both modes).
  static std::int64_t unixMillis();
};

}  // namespace runtime
