/*
 * Reads the time from a replacement function if one is set, else from the runtime clock.
 */
#include "com/olvana/SendraClock.h"

#include "runtime/Clock.h"

namespace olvana {
namespace {
// Never deleted, so calls made during static destruction still work.
std::function<std::int64_t()>& testClock() {
  static auto* f = new std::function<std::int64_t()>();
  return *f;
}
}  // namespace

std::int64_t SendraClock::now() { return testClock() ? testClock()() : runtime::Clock::unixMillis(); }

void SendraClock::setForTests(std::function<std::int64_t()> clock) { testClock() = std::move(clock); }

}  // namespace olvana
