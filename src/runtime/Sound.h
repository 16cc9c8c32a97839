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

// The global mixer: volume and mute over every channel.
class SoundMixer {
 public:
  static SoundTransform soundTransform();
  static void setSoundTransform(const SoundTransform& t);
  static void stopAll();
};

}  // namespace runtime
