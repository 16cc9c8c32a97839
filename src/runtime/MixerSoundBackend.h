#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "runtime/CHandles.h"
#include "runtime/SoundBackend.h"

namespace runtime {

// Plays through SDL_mixer. Each voice owns two mixer channels and plays on one at a time: a voice
// that fades out keeps sounding on its channel for the fade while its next sound starts on the
// other, so a new sound never cuts a fade short. The mixer reports finished channels on its own
// thread; that report only stores the channel's generation in a fixed slot (no lock, no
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
  void fadeOut(int voice) override;
  std::vector<int> takeFinished() override;

 private:
  static constexpr int kChannels = 2 * kVoices;
  // A channel's fade to silence, applied to its samples on the mixer's thread.
  struct Fade {
    int length = 0;  // frames
    int done = 0;    // frames faded so far (mixer's thread only)
    int channels = 0;
    std::atomic<bool> silent{false};
  };

  MixerSoundBackend() = default;
  static void onChannelFinished(int channel) noexcept;                         // the mixer's thread
  static void applyFade(int channel, void* stream, int len, void* fade) noexcept;  // the mixer's thread
  void halt(int channel);
  void release(int channel);

  int frequency_ = 0;
  int frameBytes_ = 0;
  int outChannels_ = 0;
  bool canFade_ = false;  // 16-bit output, which the fade writes
  // Per channel: the generation it finished in, plus one (0: no report waiting).
  std::array<std::atomic<std::uint64_t>, kChannels> finishedIn_{};
  std::array<int, kVoices> channel_{};  // the channel each voice plays its next or current sound on
  std::array<std::atomic<unsigned>, kChannels> generation_{};
  std::array<MixChunk, kChannels> partial_{};  // a chunk that starts part-way, owned per channel
  std::array<std::shared_ptr<void>, kChannels> playing_{};
  std::array<bool, kChannels> fading_{};
  std::array<Fade, kChannels> fades_{};
  std::vector<int> endedAtOnce_;  // voices started past their end
};

}  // namespace runtime
