#pragma once
#include <array>

#include "runtime/SoundBackend.h"

namespace runtime {

// Plays nothing, but a voice ends when its sound would have: plays x (length - start) ms after
// its start on the runtime Clock; stop() and fadeOut() end it at once. Records the levels it is
// given and whether a voice was last ended by a fade (tests read them).
class SilentSoundBackend : public SoundBackend {
 public:
  struct Levels {
    double volume = 0;
    double pan = 0;
  };

  bool silent() const override { return true; }
  std::shared_ptr<void> decode(const std::filesystem::path& file) override;
  double lengthMs(const std::shared_ptr<void>&) const override { return -1; }
  bool start(int voice, const std::shared_ptr<void>& audio, double startMs, double lengthMs, int plays) override;
  void setLevels(int voice, double volume, double pan) override;
  void stop(int voice) override;
  void fadeOut(int voice) override;
  std::vector<int> takeFinished() override;

  const Levels& levels(int voice) const { return levels_[static_cast<std::size_t>(voice)]; }
  bool playing(int voice) const { return active_[static_cast<std::size_t>(voice)]; }
  bool fadedOut(int voice) const { return fadedOut_[static_cast<std::size_t>(voice)]; }

 private:
  std::array<bool, kVoices> active_{};
  std::array<double, kVoices> due_{};
  std::array<Levels, kVoices> levels_{};
  std::array<bool, kVoices> fadedOut_{};
};

}  // namespace runtime
