/*
 * Gives out either a settable virtual time or the time elapsed on the steady clock, depending on
 * one mode flag. It begins in virtual mode at 0, and ProcessState can put it back there.
 */
#include "runtime/Clock.h"

#include <chrono>

#include "runtime/Numbers.h"
#include "runtime/ProcessState.h"

namespace runtime {
namespace {
using steady = std::chrono::steady_clock;
bool virtualMode = true;
double virtualMs = 0;
steady::time_point start = steady::now();

// A new process's clock: virtual, at 0.
[[maybe_unused]] const bool resetRegistered = ProcessState::addReset(ProcessState::Layer::Runtime, [] {
  // start needs no reset, because useRealTime sets it again before it is read.
  virtualMode = true;
  virtualMs = 0;
});
}  // namespace

double Clock::millis() {
  if (virtualMode) return virtualMs;
  return std::chrono::duration<double, std::milli>(steady::now() - start).count();
}

int Clock::getTimer() { return toInt32(millis()); }

void Clock::useRealTime() {
  virtualMode = false;
  start = steady::now();
}

void Clock::useVirtualTime() { virtualMode = true; }
bool Clock::isVirtual() { return virtualMode; }
// In real mode this is only stored, and shows once virtual time is on.
void Clock::setVirtualMillis(double ms) { virtualMs = ms; }

std::int64_t Clock::unixMillis() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace runtime
