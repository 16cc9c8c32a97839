#pragma once
// Private to the operations SDK.
#include <map>
#include <string>

namespace olvana::detail {

// The SDK's pausable timers by key ("session", "level_N", "move_N"), in wall-clock milliseconds
// of SendraClock. A timer runs from start() until it is sampled with removal; pauseAll() stops
// and resumes every one of them together (the app in the background counts in none).
class Timers {
 public:
  // Starts the key's timer over from 0.
  void start(const std::string& key);
  // Elapsed ms of the key's timer (its earlier stretches and the running one), -1 when it does
  // not exist; removes it when asked.
  double sample(const std::string& key, bool remove);
  // true: every running timer stops and keeps its time; false: every paused one runs again.
  void pauseAll(bool pause);

 private:
  struct Entry {
    double start = 0;        // Unix ms at which the running stretch began
    double accumulated = 0;  // ms of earlier stretches
    bool running = true;
  };
  std::map<std::string, Entry> timers_;
};

}  // namespace olvana::detail
