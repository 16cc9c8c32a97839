/*
 * Measures elapsed time per key as the sum of finished stretches and the one still running.
 * start() opens a stretch, pauseAll() closes or reopens them, and sample() adds them up.
 */
#include "com/olvana/detail/Timers.h"

#include "com/olvana/SendraClock.h"
#include "com/olvana/SendraLogger.h"

namespace olvana::detail {

void Timers::start(const std::string& key) {
  timers_[key] = Entry{static_cast<double>(SendraClock::now()), 0, true};
  SendraLogger::verbose("Timer '" + key + "' started.");
}

double Timers::sample(const std::string& key, bool remove) {
  auto it = timers_.find(key);
  if (it == timers_.end()) return -1;
  double ms = it->second.accumulated;
  if (it->second.running) ms += static_cast<double>(SendraClock::now()) - it->second.start;
  if (remove) timers_.erase(it);
  SendraLogger::verbose("Timer '" + key + "' sampled:", ms, "ms");
  return ms;
}

void Timers::pauseAll(bool pause) {
  double now = static_cast<double>(SendraClock::now());
  for (auto& [key, t] : timers_) {
    if (pause == !t.running) {
      SendraLogger::verbose("Timer '" + key + (pause ? "' is already paused." : "' is already running."));
      continue;
    }
    // Started at 1000, paused at 4000, resumed at 9000 and sampled at 10000, a timer gives 3000 +
    // 1000 = 4000 ms.
    if (pause)
      t.accumulated += now - t.start;
    else
      t.start = now;
    t.running = !pause;
  }
}

}  // namespace olvana::detail
