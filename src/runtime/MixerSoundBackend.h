#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "runtime/CHandles.h"
#include "runtime/SoundBackend.h"

namespace runtime {

// Plays through SDL_mixer on kVoices mixer channels. The mixer reports finished channels on
// its own thread; that report only stores the voice's generation in a fixed slot (no lock, no
// allocation, no exception), and takeFinished() hands the finished voices to the main thread.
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
  static void onChannelFinished(int channel) noexcept;  // the mixer's thread
  void release(int voice);

  int frequency_ = 0;
  int frameBytes_ = 0;
  // Per voice: the generation it finished in, plus one (0: no report waiting).
  std::array<std::atomic<std::uint64_t>, kVoices> finishedIn_{};
  std::array<std::atomic<unsigned>, kVoices> generation_{};
  std::array<MixChunk, kVoices> partial_{};  // a chunk that starts part-way, owned per voice
  std::array<std::shared_ptr<void>, kVoices> playing_{};
  std::vector<int> endedAtOnce_;  // started past their end
};

}  // namespace runtime
