/*
 * Plays voices on SDL_mixer channels and reports which ones ended by themselves. start, setLevels,
 * stop and fadeOut act on the channel that channel_ gives for the voice, and fadeOut switches the
 * voice to its other channel. The mixer's callbacks leave their results in atomics, which
 * takeFinished collects; it must be called regularly, since it also releases ended sounds and
 * halts channels whose fade is silent. A generation number per channel tells a current report from
 * one overtaken by a stop.
 */
#include "runtime/MixerSoundBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "runtime/Log.h"

namespace runtime {
namespace {
// The mixer's finish callback carries no user pointer and finds the object here, so only one
// backend may be open at a time.
MixerSoundBackend* active = nullptr;

Uint16 bytesPerSample(Uint16 format) { return static_cast<Uint16>(SDL_AUDIO_BITSIZE(format) / 8); }
}  // namespace

std::unique_ptr<MixerSoundBackend> MixerSoundBackend::open() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    trace(std::string("Sound: no audio (") + SDL_GetError() + "); sounds stay silent");
    return nullptr;
  }
  Mix_Init(MIX_INIT_OGG);
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    trace(std::string("Sound: no audio device (") + Mix_GetError() + "); sounds stay silent");
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  std::unique_ptr<MixerSoundBackend> b(new MixerSoundBackend());
  Uint16 format = 0;
  // The device may differ from what was requested, so the real format is read back; 16-bit stereo
  // gives 2 * 2 = 4 bytes per frame.
  Mix_QuerySpec(&b->frequency_, &format, &b->outChannels_);
  b->frameBytes_ = bytesPerSample(format) * b->outChannels_;
  b->canFade_ = format == AUDIO_S16SYS;
  Mix_AllocateChannels(kChannels);
  // Voice v starts on channel v; its second channel is v + kVoices.
  for (int v = 0; v < kVoices; ++v) b->channel_[static_cast<std::size_t>(v)] = v;
  active = b.get();
  Mix_ChannelFinished(&MixerSoundBackend::onChannelFinished);
  return b;
}

MixerSoundBackend::~MixerSoundBackend() {
  // The callback goes first so that halting no longer reports here, and the channels are halted
  // before release drops the samples they read.
  Mix_ChannelFinished(nullptr);
  Mix_HaltChannel(-1);
  for (int c = 0; c < kChannels; ++c) release(c);
  active = nullptr;
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void MixerSoundBackend::onChannelFinished(int channel) noexcept {
  MixerSoundBackend* b = active;
  if (!b || channel < 0 || channel >= kChannels) return;
  auto c = static_cast<std::size_t>(channel);
  // The added one keeps generation 0 apart from the empty slot; widening to 64 bits first keeps
  // the sum from wrapping.
  b->finishedIn_[c].store(std::uint64_t{b->generation_[c].load()} + 1);
}

void MixerSoundBackend::applyFade(int, void* stream, int len, void* fade) noexcept {
  auto* f = static_cast<Fade*>(fade);
  auto* samples = static_cast<Sint16*>(stream);
  // len is in bytes: 4096 bytes of 16-bit stereo are 1024 frames. done carries on across calls, so
  // the curve continues from buffer to buffer, with a gain of 0.5 halfway.
  const int frames = len / static_cast<int>(sizeof(Sint16)) / f->channels;
  for (int i = 0; i < frames; ++i, ++f->done) {
    // a raised cosine from 1 to 0, then silence
    const double gain = f->done < f->length ? 0.5 * (1 + std::cos(std::numbers::pi * f->done / f->length)) : 0.0;
    for (int c = 0; c < f->channels; ++c) {
      Sint16& s = samples[i * f->channels + c];
      s = static_cast<Sint16>(std::lround(s * gain));
    }
  }
  if (f->done >= f->length) f->silent.store(true);
}

std::shared_ptr<void> MixerSoundBackend::decode(const std::filesystem::path& file) {
  Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
  if (!chunk) {
    trace("Sound: cannot decode " + file.filename().string() + ": " + Mix_GetError());
    return nullptr;
  }
  return std::shared_ptr<void>(chunk, [](void* c) { Mix_FreeChunk(static_cast<Mix_Chunk*>(c)); });
}

double MixerSoundBackend::lengthMs(const std::shared_ptr<void>& audio) const {
  auto* chunk = static_cast<Mix_Chunk*>(audio.get());
  if (!chunk || frameBytes_ == 0 || frequency_ == 0) return -1;
  // Divides to whole frames first: 176400 bytes at 4 per frame are 44100 frames, or 1000 ms at
  // 44100 Hz.
  return static_cast<double>(chunk->alen / static_cast<Uint32>(frameBytes_)) * 1000.0 / frequency_;
}

// Use it on a voice that has been stopped, faded out or reported finished, because release drops
// the channel's samples without halting it.
bool MixerSoundBackend::start(int voice, const std::shared_ptr<void>& audio, double startMs, double, int plays) {
  auto* chunk = static_cast<Mix_Chunk*>(audio.get());
  if (!chunk) return false;
  const int channel = channel_[static_cast<std::size_t>(voice)];
  auto c = static_cast<std::size_t>(channel);
  release(channel);
  // Rounding down to a whole frame keeps the start from splitting a sample or swapping left and
  // right: 500 ms at 44100 Hz is frame 22050, byte 88200 at 4 bytes per frame.
  double frames = std::floor(std::max(0.0, startMs) * frequency_ / 1000.0);
  double offset = frames * frameBytes_;
  if (offset >= chunk->alen) {
    // A start past the end counts as played, and the next takeFinished reports it like any other
    // ending.
    endedAtOnce_.push_back(voice);
    return true;
  }
  Mix_Chunk* play = chunk;
  if (offset > 0) {
    auto off = static_cast<Uint32>(offset);
    partial_[c].reset(Mix_QuickLoad_RAW(chunk->abuf + off, chunk->alen - off));  // frees only the header
    play = partial_[c].get();
    if (!play) return false;
  }
  // Keeps the samples alive while they play; a partial chunk points into this same buffer.
  playing_[c] = audio;
  // The mixer counts repeats after the first play, so 1 becomes 0. The max keeps plays of 0 from
  // becoming -1, which would loop forever.
  if (Mix_PlayChannel(channel, play, std::max(1, plays) - 1) < 0) {
    trace(std::string("Sound: cannot play: ") + Mix_GetError());
    release(channel);
    return false;
  }
  return true;
}

// Expects volume from 0 to 1 and pan from -1 to 1; a pan of 0.5 gives left 128 and right 255. The
// levels go to the voice's current channel, so they do not follow it when fadeOut switches
// channels.
void MixerSoundBackend::setLevels(int voice, double volume, double pan) {
  const int channel = channel_[static_cast<std::size_t>(voice)];
  Mix_Volume(channel, static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)));
  double left = pan <= 0 ? 1.0 : 1.0 - pan;
  double right = pan >= 0 ? 1.0 : 1.0 + pan;
  Mix_SetPanning(channel, static_cast<Uint8>(std::lround(left * 255)), static_cast<Uint8>(std::lround(right * 255)));
}

void MixerSoundBackend::stop(int voice) {
  // Drops a waiting past-the-end report too, so a stopped voice is not reported as finished.
  endedAtOnce_.erase(std::remove(endedAtOnce_.begin(), endedAtOnce_.end(), voice), endedAtOnce_.end());
  halt(channel_[static_cast<std::size_t>(voice)]);
}

void MixerSoundBackend::fadeOut(int voice) {
  const auto v = static_cast<std::size_t>(voice);
  const int channel = channel_[v];
  const auto c = static_cast<std::size_t>(channel);
  if (!canFade_ || !playing_[c] || !Mix_Playing(channel)) {
    stop(voice);
    return;
  }
  generation_[c]++;  // from now on its end is the fade's, not a completion
  Fade& f = fades_[c];
  f.length = std::max(1, static_cast<int>(std::lround(kFadeOutMs * frequency_ / 1000.0)));
  // The fade's state is reset before the effect is registered, because the mixer's thread may use
  // it from then on.
  f.done = 0;
  f.channels = outChannels_;
  f.silent.store(false);
  if (Mix_RegisterEffect(channel, &MixerSoundBackend::applyFade, nullptr, &f) == 0) {
    stop(voice);
    return;
  }
  fading_[c] = true;
  const int other = channel < kVoices ? channel + kVoices : channel - kVoices;
  halt(other);  // still fading from the voice's sound before last: it is all but silent
  channel_[v] = other;
}

void MixerSoundBackend::halt(int channel) {
  auto c = static_cast<std::size_t>(channel);
  Mix_HaltChannel(channel);  // reports the channel as finished, under the old generation
  // Raised after the halt, so the report the halt just stored no longer matches. Raising it
  // earlier would make a stop look like a natural end.
  generation_[c]++;
  fading_[c] = false;
  release(channel);
}

void MixerSoundBackend::release(int channel) {
  auto c = static_cast<std::size_t>(channel);
  partial_[c].reset();
  playing_[c].reset();
}

std::vector<int> MixerSoundBackend::takeFinished() {
  std::vector<int> voices;
  voices.swap(endedAtOnce_);
  for (int channel = 0; channel < kChannels; ++channel) {
    auto c = static_cast<std::size_t>(channel);
    // The exchange takes each report once. A channel finishing in generation 5 stores 6, and 6 - 1
    // matches; had a stop raised the generation to 6 meanwhile, the report would be dropped.
    std::uint64_t in = finishedIn_[c].exchange(0);
    if (in == 0 || in - 1 != generation_[c].load()) continue;  // none, or stopped before it finished
    generation_[c]++;
    const bool faded = fading_[c];
    fading_[c] = false;
    release(channel);
    if (!faded) voices.push_back(channel % kVoices);  // a fade that ran out with its sound reports nothing
  }
  // The effect only flags silence, and its sound would otherwise play on unheard, so the channel
  // is halted here.
  for (int ch = 0; ch < kChannels; ++ch) {
    if (fading_[static_cast<std::size_t>(ch)] && fades_[static_cast<std::size_t>(ch)].silent.load()) halt(ch);
  }
  return voices;
}

}  // namespace runtime
