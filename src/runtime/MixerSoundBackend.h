#pragma once
#include <SDL_mixer.h>

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "runtime/SoundBackend.h"

namespace runtime {

// Plays through SDL_mixer on kVoices mixer channels. The mixer reports finished channels on
// its own thread; they are queued and handed to the main thread by takeFinished().
class MixerSoundBackend : public SoundBackend {
 public:
  // Opens the audio device; null (with a trace) when there is none.
  static std::unique_ptr<MixerSoundBackend> open();
  ~MixerSoundBackend() override;

  bool silent() const override { return false; }
  std::shared_ptr<void> decode(const std::filesystem::path& file) override;
  double lengthMs(const std::shared_ptr<void>& audio) const override;
  bool start(int voice, const std::shared_ptr<void>& audio, double startMs, double lengthMs, int plays) override;
  void setLevels(int voice, double volume, double pan) override;
  void stop(int voice) override;
  std::vector<int> takeFinished() override;

 private:
  MixerSoundBackend() = default;
  static void onChannelFinished(int channel);  // the mixer's thread
  void release(int voice);

  struct Done {
    int voice;
    unsigned generation;
  };
  int frequency_ = 0;
  int frameBytes_ = 0;
  std::mutex mutex_;
  std::vector<Done> finished_;
  std::array<std::atomic<unsigned>, kVoices> generation_{};
  std::array<Mix_Chunk*, kVoices> partial_{};  // a chunk that starts part-way, owned per voice
  std::array<std::shared_ptr<void>, kVoices> playing_{};
  std::vector<int> endedAtOnce_;  // started past their end
};

}  // namespace runtime
