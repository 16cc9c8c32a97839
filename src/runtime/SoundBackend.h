#pragma once
#include <filesystem>
#include <memory>
#include <vector>

namespace runtime {

// What plays the sounds: the audio device, or a silent stand-in that keeps the same timing on
// the runtime clock. A fixed set of voices (mixer channels) 0..kVoices-1; the sound system
// decides which voice is free. Main thread only, except where a back end says otherwise.
class SoundBackend {
 public:
  static constexpr int kVoices = 16;
  static constexpr double kFadeOutMs = 15;

  virtual ~SoundBackend() = default;
  virtual bool silent() const = 0;
  // Decoded audio of a file (shared by every playback of it); null when it cannot be decoded.
  virtual std::shared_ptr<void> decode(const std::filesystem::path& file) = 0;
  // Length of decoded audio in ms, or a negative value when unknown.
  virtual double lengthMs(const std::shared_ptr<void>& audio) const = 0;
  // Plays audio on a free voice from startMs, `plays` times (at least 1); false when it cannot.
  virtual bool start(int voice, const std::shared_ptr<void>& audio, double startMs, double lengthMs, int plays) = 0;
  // Volume 0..1 and pan -1..1, already clamped and combined with the global mixer.
  virtual void setLevels(int voice, double volume, double pan) = 0;
  // Ends a voice; it reports no completion.
  virtual void stop(int voice) = 0;
  // Ends a voice like stop(), the voice free at once, but its sound fades to silence over
  // kFadeOutMs on the device instead of halting mid-wave.
  virtual void fadeOut(int voice) = 0;
  // The voices whose playback ended by itself since the last call.
  virtual std::vector<int> takeFinished() = 0;

  // The back end in use, made on first use of sound (see SoundMixer::selectOutput).
  static SoundBackend& current();
};

}  // namespace runtime
