/*
 * Simulates playback with deadlines alone: start() stores when a voice would end on the runtime
 * Clock, and takeFinished() hands back the voices whose deadline has passed. No timer runs, so a
 * voice counts as playing until it is stopped or a poll finds it due. stop() clears the active
 * flag, which keeps a halted voice out of the finished list.
 */
#include "runtime/SilentSoundBackend.h"

#include <algorithm>

#include "runtime/Clock.h"

namespace runtime {

std::shared_ptr<void> SilentSoundBackend::decode(const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return nullptr;
  return std::make_shared<int>(0);  // nothing to hold: only the timing matters
}

bool SilentSoundBackend::start(int voice, const std::shared_ptr<void>&, double startMs, double lengthMs, int plays) {
  auto v = static_cast<std::size_t>(voice);
  active_[v] = true;
  fadedOut_[v] = false;
  // A 1000 ms sound started at 400 with 3 plays is due in 1800 ms; a start past the end gives 0,
  // so the next poll reports it.
  due_[v] = Clock::millis() + std::max(0.0, lengthMs - startMs) * std::max(1, plays);
  return true;
}

void SilentSoundBackend::setLevels(int voice, double volume, double pan) {
  levels_[static_cast<std::size_t>(voice)] = {volume, pan};
}

void SilentSoundBackend::stop(int voice) {
  active_[static_cast<std::size_t>(voice)] = false;
  fadedOut_[static_cast<std::size_t>(voice)] = false;
}

void SilentSoundBackend::fadeOut(int voice) {
  stop(voice);  // the fade is only heard: on the clock the voice ends now
  // Set after stop(), which clears this flag.
  fadedOut_[static_cast<std::size_t>(voice)] = true;
}

std::vector<int> SilentSoundBackend::takeFinished() {
  std::vector<int> done;
  double now = Clock::millis();
  for (int v = 0; v < kVoices; ++v) {
    auto i = static_cast<std::size_t>(v);
    if (active_[i] && now >= due_[i]) {
      active_[i] = false;
      done.push_back(v);
    }
  }
  return done;
}

}  // namespace runtime
