#include "runtime/MixerSoundBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "runtime/Log.h"

namespace runtime {
namespace {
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
  int channels = 0;
  Uint16 format = 0;
  Mix_QuerySpec(&b->frequency_, &format, &channels);
  b->frameBytes_ = bytesPerSample(format) * channels;
  Mix_AllocateChannels(kVoices);
  active = b.get();
  Mix_ChannelFinished(&MixerSoundBackend::onChannelFinished);
  return b;
}

MixerSoundBackend::~MixerSoundBackend() {
  Mix_ChannelFinished(nullptr);
  Mix_HaltChannel(-1);
  for (int v = 0; v < kVoices; ++v) release(v);
  active = nullptr;
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void MixerSoundBackend::onChannelFinished(int channel) noexcept {
  MixerSoundBackend* b = active;
  if (!b || channel < 0 || channel >= kVoices) return;
  auto v = static_cast<std::size_t>(channel);
  b->finishedIn_[v].store(std::uint64_t{b->generation_[v].load()} + 1);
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
  return static_cast<double>(chunk->alen / static_cast<Uint32>(frameBytes_)) * 1000.0 / frequency_;
}

bool MixerSoundBackend::start(int voice, const std::shared_ptr<void>& audio, double startMs, double, int plays) {
  auto* chunk = static_cast<Mix_Chunk*>(audio.get());
  if (!chunk) return false;
  auto v = static_cast<std::size_t>(voice);
  release(voice);
  double frames = std::floor(std::max(0.0, startMs) * frequency_ / 1000.0);
  double offset = frames * frameBytes_;
  if (offset >= chunk->alen) {
    endedAtOnce_.push_back(voice);
    return true;
  }
  Mix_Chunk* play = chunk;
  if (offset > 0) {
    auto off = static_cast<Uint32>(offset);
    partial_[v].reset(Mix_QuickLoad_RAW(chunk->abuf + off, chunk->alen - off));  // frees only the header
    play = partial_[v].get();
    if (!play) return false;
  }
  playing_[v] = audio;
  if (Mix_PlayChannel(voice, play, std::max(1, plays) - 1) < 0) {
    trace(std::string("Sound: cannot play: ") + Mix_GetError());
    release(voice);
    return false;
  }
  return true;
}

void MixerSoundBackend::setLevels(int voice, double volume, double pan) {
  Mix_Volume(voice, static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)));
  double left = pan <= 0 ? 1.0 : 1.0 - pan;
  double right = pan >= 0 ? 1.0 : 1.0 + pan;
  Mix_SetPanning(voice, static_cast<Uint8>(std::lround(left * 255)), static_cast<Uint8>(std::lround(right * 255)));
}

void MixerSoundBackend::stop(int voice) {
  endedAtOnce_.erase(std::remove(endedAtOnce_.begin(), endedAtOnce_.end(), voice), endedAtOnce_.end());
  Mix_HaltChannel(voice);  // reports the channel as finished, under the old generation
  generation_[static_cast<std::size_t>(voice)]++;
  release(voice);
}

void MixerSoundBackend::release(int voice) {
  auto v = static_cast<std::size_t>(voice);
  partial_[v].reset();
  playing_[v].reset();
}

std::vector<int> MixerSoundBackend::takeFinished() {
  std::vector<int> voices;
  voices.swap(endedAtOnce_);
  for (int voice = 0; voice < kVoices; ++voice) {
    auto v = static_cast<std::size_t>(voice);
    std::uint64_t in = finishedIn_[v].exchange(0);
    if (in == 0 || in - 1 != generation_[v].load()) continue;  // none, or stopped before it finished
    generation_[v]++;
    release(voice);
    voices.push_back(voice);
  }
  return voices;
}

}  // namespace runtime
