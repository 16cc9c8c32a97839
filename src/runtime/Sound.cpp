/*
 * Keeps one process-wide sound system that loads sounds by name and plays them on a fixed set of
 * back end voices. play() claims the lowest free voice and stores the new channel in the voices
 * table, which keeps it alive until it ends even if the caller drops it. The frame pollers call
 * poll(), which turns finished voices into soundComplete events. A channel with voice_ at -1 is
 * over, and its calls no longer reach the back end. The back end is made on first need and stays
 * until a reset.
 */
#include "runtime/Sound.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include "runtime/AssetPaths.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Clock.h"
#include "runtime/FramePollers.h"
#include "runtime/ProcessState.h"
#include "runtime/Log.h"
#include "runtime/MixerSoundBackend.h"
#include "runtime/SilentSoundBackend.h"
#include "runtime/SoundFileInfo.h"

namespace runtime {
namespace {

class ChannelImpl;

// NaN becomes the value in the range nearest to 0, so a NaN volume is silent and a NaN pan is
// centred.
double clamp(double v, double lo, double hi) {
  if (std::isnan(v)) return lo > 0 ? lo : (hi < 0 ? hi : 0);
  return std::min(hi, std::max(lo, v));
}

// The one sound system: back end, voices, loaded sounds and the global mixer.
struct SoundSystem {
  SoundMixer::Output output = SoundMixer::Output::Auto;
  std::unique_ptr<SoundBackend> backend;
  std::array<std::shared_ptr<ChannelImpl>, SoundBackend::kVoices> voices;
  std::map<std::string, std::shared_ptr<Sound>, std::less<>> sounds;  // null: known to be missing
  SoundTransform global;
  bool muted = false;

  SoundBackend& ensureBackend();
  void poll();
  void applyLevels(int voice, const SoundTransform& t);
};

SoundSystem& sys() {
  // Allocated once and never deleted, so it can still be used while other statics are destroyed at
  // exit.
  static auto* s = new SoundSystem();
  return *s;
}

void pollSounds() { sys().poll(); }

class SoundImpl;

class ChannelImpl : public SoundChannel {
 public:
  ChannelImpl(std::shared_ptr<const Sound> sound, double startMs, double lengthMs, int plays, const SoundTransform& t,
              bool fadeOnStop)
      : sound_(std::move(sound)), start_(startMs), length_(lengthMs), plays_(plays), transform_(t),
        startedAt_(Clock::millis()), fadeOnStop_(fadeOnStop) {}

  double position() const override {
    // After the end the position stays frozen at the value stored when the voice was given up.
    if (voice_ < 0) return endPosition_;
    return positionAt(Clock::millis());
  }
  SoundTransform soundTransform() const override { return transform_; }
  void setSoundTransform(const SoundTransform& t) override {
    transform_ = t;
    if (voice_ >= 0) sys().applyLevels(voice_, transform_);
  }
  void stop() override {
    if (voice_ < 0) return;
    int v = voice_;
    // Must come before voice_ is cleared, because position() then returns endPosition_ itself.
    endPosition_ = position();
    voice_ = -1;
    if (fadeOnStop_) {
      sys().backend->fadeOut(v);
    } else {
      sys().backend->stop(v);
    }
    sys().voices[static_cast<std::size_t>(v)].reset();  // may destroy this channel: nothing after
  }

  // The sound system's side.
  void setVoice(int v) { voice_ = v; }
  // poll() empties the voice's slot before calling this, so a soundComplete listener can call
  // play() and get the same voice again.
  void finished() {
    endPosition_ = length_;
    voice_ = -1;
    Event e(Event::SOUND_COMPLETE);
    dispatchEvent(e);
  }
  void stoppedBySystem() {
    endPosition_ = position();
    voice_ = -1;
  }

 private:
  // Each loop restarts at start_, not at 0. With start 200, length 1000 and 2 plays the span is
  // 800: after 900 ms the position is 200 + 100 = 300, and from 1600 ms on it stays at 1000.
  double positionAt(double now) const {
    double span = length_ - start_;
    // A start at or past the end leaves nothing to play; returning here also keeps a zero span out
    // of fmod.
    if (span <= 0) return std::min(start_, length_);
    double elapsed = std::max(0.0, now - startedAt_);
    if (elapsed >= span * plays_) return length_;
    return start_ + std::fmod(elapsed, span);
  }

  std::shared_ptr<const Sound> sound_;  // keeps the audio alive while playing
  double start_, length_;
  int plays_;
  SoundTransform transform_;
  double startedAt_;
  bool fadeOnStop_;  // a looping effect: stopping it fades it instead of halting mid-wave
  int voice_ = -1;
  double endPosition_ = 0;
};

class SoundImpl : public Sound, public std::enable_shared_from_this<SoundImpl> {
 public:
  SoundImpl(std::string name, double lengthMs, std::shared_ptr<void> audio, bool effect)
      : name_(std::move(name)), length_(lengthMs), audio_(std::move(audio)), effect_(effect) {}

  const std::string& className() const override { return name_; }
  double length() const override { return length_; }

  std::shared_ptr<SoundChannel> play(double startMs, int loops, const SoundTransform& t) override {
    SoundSystem& s = sys();
    // Needed before applyLevels() below, which uses the back end without checking for it.
    SoundBackend& backend = s.ensureBackend();
    int voice = -1;
    for (int v = 0; v < SoundBackend::kVoices; ++v) {
      if (!s.voices[static_cast<std::size_t>(v)]) {
        voice = v;
        break;
      }
    }
    if (voice < 0) return nullptr;
    double start = std::isfinite(startMs) ? std::max(0.0, startMs) : 0.0;
    int plays = std::max(1, loops);
    // shared_from_this() needs a sound that a shared_ptr owns, as byClass() makes it. Only an
    // effect with more than one play fades when stopped.
    auto channel = std::make_shared<ChannelImpl>(shared_from_this(), start, length_, plays, t, effect_ && plays > 1);
    // Levels first, so the first samples already play at them.
    s.applyLevels(voice, t);
    // The slot is taken only once the back end has accepted the start, so a refused start leaves
    // the voice free.
    if (!backend.start(voice, audio_, start, length_, plays)) return nullptr;
    channel->setVoice(voice);
    s.voices[static_cast<std::size_t>(voice)] = channel;
    return channel;
  }

 private:
  std::string name_;
  double length_;
  std::shared_ptr<void> audio_;
  bool effect_;  // from sounds/ (music, from music/, stops at once)
};

// The first call settles the choice; a later selectOutput() has no effect until a reset drops the
// back end. The early return also keeps the poller from being added again.
SoundBackend& SoundSystem::ensureBackend() {
  if (backend) return *backend;
  bool silent = output == SoundMixer::Output::Silent || Clock::isVirtual();
  if (!silent) {
    const char* driver = SDL_getenv("SDL_AUDIODRIVER");
    if (driver && (SDL_strcasecmp(driver, "dummy") == 0 || SDL_strcasecmp(driver, "disk") == 0)) silent = true;
  }
  if (!silent) backend = MixerSoundBackend::open();
  if (!backend) backend = std::make_unique<SilentSoundBackend>();
  FramePollers::add(FramePollers::Poller::function(&pollSounds));
  return *backend;
}

void SoundSystem::applyLevels(int voice, const SoundTransform& t) {
  double volume = muted ? 0.0 : clamp(t.volume, 0, 1) * clamp(global.volume, 0, 1);
  double pan = clamp(clamp(t.pan, -1, 1) + clamp(global.pan, -1, 1), -1, 1);
  backend->setLevels(voice, volume, pan);
}

void SoundSystem::poll() {
  if (!backend) return;
  for (int v : backend->takeFinished()) {
    std::shared_ptr<ChannelImpl> ch = std::move(voices[static_cast<std::size_t>(v)]);
    // The slot may already be empty when a listener called earlier in this loop stopped the
    // channel.
    if (ch) ch->finished();
  }
}

void reapplyAll() {
  SoundSystem& s = sys();
  // With no back end nothing is playing, and the next play() reads the new global values anyway.
  if (!s.backend) return;
  for (int v = 0; v < SoundBackend::kVoices; ++v) {
    auto& ch = s.voices[static_cast<std::size_t>(v)];
    if (ch) s.applyLevels(v, ch->soundTransform());
  }
}

// The first match wins: sounds/ before music/, and .wav before .ogg within a folder.
std::filesystem::path findSoundFile(const std::string& shortName) {
  for (const char* folder : {"sounds/", "music/"}) {
    for (const char* ext : {".wav", ".ogg"}) {
      std::filesystem::path p = AssetPaths::resolve(folder + shortName + ext);
      std::error_code ec;
      if (!p.empty() && std::filesystem::is_regular_file(p, ec)) return p;
    }
  }
  return {};
}

}  // namespace

SoundBackend& SoundBackend::current() { return sys().ensureBackend(); }

std::shared_ptr<Sound> Sound::byClass(const std::string& className) {
  SoundSystem& s = sys();
  // The cache key is the short name, so class names that differ only in what shortNameOf() removes
  // share one sound.
  std::string shortName = ClassRegistry::shortNameOf(className);
  auto it = s.sounds.find(shortName);
  if (it != s.sounds.end()) return it->second;

  std::shared_ptr<Sound> sound;
  std::filesystem::path file = shortName.empty() ? std::filesystem::path() : findSoundFile(shortName);
  if (file.empty()) {
    trace("Sound: no file for the sound class \"" + className + "\" (sounds/ or music/, .wav or .ogg)");
  } else {
    SoundBackend& backend = s.ensureBackend();
    std::shared_ptr<void> audio = backend.decode(file);
    // The length from the file headers is preferred. The silent back end knows no lengths (-1), so
    // under it a file with unreadable headers ends up as null.
    double length = SoundFileInfo::lengthMs(file).value_or(audio ? backend.lengthMs(audio) : -1);
    if (!audio || length < 0) {
      trace("Sound: cannot read " + file.filename().string());
    } else {
      const bool effect = file.parent_path().filename() == "sounds";
      sound = std::make_shared<SoundImpl>(shortName, length, std::move(audio), effect);
    }
  }
  // Failures are stored as null too, so a missing file is searched for and traced once, not at
  // every request.
  s.sounds.emplace(shortName, sound);
  return sound;
}

SoundTransform SoundMixer::soundTransform() { return sys().global; }

void SoundMixer::setSoundTransform(const SoundTransform& t) {
  sys().global = t;
  reapplyAll();
}

bool SoundMixer::muted() { return sys().muted; }

void SoundMixer::setMuted(bool m) {
  sys().muted = m;
  reapplyAll();
}

void SoundMixer::stopAll() {
  SoundSystem& s = sys();
  if (!s.backend) return;
  for (int v = 0; v < SoundBackend::kVoices; ++v) {
    // Emptying the slot directly, instead of calling the channel's stop(), halts looping effects
    // without a fade.
    std::shared_ptr<ChannelImpl> ch = std::move(s.voices[static_cast<std::size_t>(v)]);
    if (!ch) continue;
    ch->stoppedBySystem();
    s.backend->stop(v);
  }
}

int SoundMixer::channelCount() { return SoundBackend::kVoices; }

void SoundMixer::selectOutput(Output o) { sys().output = o; }

bool SoundMixer::isSilent() { return sys().ensureBackend().silent(); }

namespace {
// Stops everything, forgets loaded sounds and closes the back end.
void resetSoundSystem() {
  SoundSystem& s = sys();
  // Comes first, while the back end still exists: it detaches every playing channel, so one still
  // held elsewhere cannot call into the closed back end.
  SoundMixer::stopAll();
  s.sounds.clear();
  s.backend.reset();
  s.global = {};
  s.muted = false;
  s.output = SoundMixer::Output::Auto;
  FramePollers::remove(FramePollers::Poller::function(&pollSounds));
}
// The variable exists so that the reset is registered during static initialisation.
[[maybe_unused]] const bool resetRegistered = ProcessState::addReset(ProcessState::Layer::Runtime, &resetSoundSystem);
}  // namespace

}  // namespace runtime
