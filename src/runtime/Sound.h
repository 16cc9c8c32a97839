#pragma once
#include <memory>
#include <string>

#include "runtime/EventDispatcher.h"

namespace runtime {

// Volume 0..1 and pan -1 (left) .. 1 (right). Values outside are kept here and clamped by the
// back end when applied.
struct SoundTransform {
  double volume = 1;
  double pan = 0;
};

// One playback of a sound. Dispatches "soundComplete" on the main thread (from the frame loop)
// when the last loop ends; not after stop().
class SoundChannel : public EventDispatcher {
 public:
  ~SoundChannel() override = default;
  // Play position in milliseconds within the current loop.
  virtual double position() const = 0;
  virtual SoundTransform soundTransform() const = 0;
  virtual void setSoundTransform(const SoundTransform& t) = 0;
  // Ends the playback at once. A looping sound effect (a sound of sounds/ started with more than
  // one play) fades out over a few milliseconds on the device rather than halting mid-wave.
  virtual void stop() = 0;
};

// A loaded sound effect or track, made by its class name (a file assets/sounds/<Name>.wav|ogg,
// or assets/music/<Name>.wav|ogg). Without an audio device a silent back end keeps the timing.
class Sound {
 public:
  virtual ~Sound() = default;
  // The sound of that class name, loaded once and shared; null (with a trace) when no file exists.
  static std::shared_ptr<Sound> byClass(const std::string& className);

  virtual const std::string& className() const = 0;
  // Length in milliseconds.
  virtual double length() const = 0;
  // Starts at startMs and plays max(1, loops) times; null when every channel is busy.
  virtual std::shared_ptr<SoundChannel> play(double startMs = 0, int loops = 0, const SoundTransform& t = {}) = 0;
};

// The global mixer: volume and mute over every channel. Its volume scales every channel's and
// its pan is added to every channel's pan.
class SoundMixer {
 public:
  static SoundTransform soundTransform();
  static void setSoundTransform(const SoundTransform& t);
  static bool muted();
  static void setMuted(bool muted);
  // Stops every channel; none of them reports "soundComplete".
  static void stopAll();
  // Channels that can play at once; play() gives null while all are busy.
  static int channelCount();

  // Auto (the default) plays through the audio device, except that the silent back end is used
  // when the runtime clock is virtual, when SDL_AUDIODRIVER is "dummy" or "disk", or when no
  // device opens. Takes effect at the next first use of sound (call it before, or after reset).
  enum class Output { Auto, Silent };
  static void selectOutput(Output output);
  static bool isSilent();  // opens the back end when it is not open yet
};

}  // namespace runtime
