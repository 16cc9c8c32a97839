#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::vector<unsigned char> readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

uint32_t le32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }
uint16_t le16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

struct Audio {
  std::string error;  // empty when the header is valid
  int channels = 0, rate = 0;
  double seconds = 0;
  std::vector<int16_t> first, last;  // the first and last frame of a PCM file (per channel)
  double joinStep = 0;               // largest jump from the last frame to the first, 0..1
  double typicalStep = 0;            // mean absolute step between neighbouring samples, 0..1
};

Audio readWav(const std::vector<unsigned char>& b) {
  Audio a;
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) || std::memcmp(b.data() + 8, "WAVE", 4)) {
    a.error = "not a RIFF/WAVE file";
    return a;
  }
  int bits = 0, format = 0;
  size_t pos = 12;
  const unsigned char* data = nullptr;
  uint32_t dataSize = 0;
  while (pos + 8 <= b.size()) {
    const uint32_t size = le32(&b[pos + 4]);
    if (pos + 8 + size > b.size()) break;
    if (!std::memcmp(&b[pos], "fmt ", 4) && size >= 16) {
      format = le16(&b[pos + 8]);
      a.channels = le16(&b[pos + 10]);
      a.rate = static_cast<int>(le32(&b[pos + 12]));
      bits = le16(&b[pos + 22]);
    } else if (!std::memcmp(&b[pos], "data", 4)) {
      data = &b[pos + 8];
      dataSize = size;
    }
    pos += 8 + size + (size & 1);
  }
  if (format != 1 || bits != 16 || a.channels < 1 || a.channels > 2 || a.rate < 8000) {
    a.error = "not 16-bit PCM";
    return a;
  }
  const size_t frames = dataSize / (2 * a.channels);
  if (!data || frames == 0) {
    a.error = "no samples";
    return a;
  }
  a.seconds = double(frames) / a.rate;
  auto sample = [&](size_t frame, int ch) {
    return static_cast<int16_t>(le16(data + 2 * (frame * a.channels + ch)));
  };
  double sum = 0;
  for (int ch = 0; ch < a.channels; ++ch) {
    a.first.push_back(sample(0, ch));
    a.last.push_back(sample(frames - 1, ch));
    a.joinStep = std::max(a.joinStep, std::abs(sample(0, ch) - sample(frames - 1, ch)) / 32768.0);
    for (size_t i = 1; i < frames; ++i) sum += std::abs(sample(i, ch) - sample(i - 1, ch)) / 32768.0;
  }
  a.typicalStep = sum / (double(frames - 1) * a.channels);
  return a;
}

Audio readOgg(const std::vector<unsigned char>& b) {
  Audio a;
  if (b.size() < 64 || std::memcmp(b.data(), "OggS", 4)) {
    a.error = "not an Ogg stream";
    return a;
  }
  // first page: one packet, the Vorbis identification header
  const size_t segments = b[26];
  const unsigned char* packet = &b[27 + segments];
  if (std::memcmp(packet, "\x01vorbis", 7)) {
    a.error = "not Vorbis";
    return a;
  }
  a.channels = packet[11];
  a.rate = static_cast<int>(le32(packet + 12));
  // the last page's granule position is the stream's length in samples
  int64_t granule = -1;
  for (size_t pos = 0; pos + 27 <= b.size();) {
    if (std::memcmp(&b[pos], "OggS", 4)) {
      a.error = "broken page";
      return a;
    }
    int64_t g = 0;
    for (int i = 7; i >= 0; --i) g = g << 8 | b[pos + 6 + i];
    const size_t nseg = b[pos + 26];
    size_t body = 0;
    for (size_t i = 0; i < nseg && pos + 27 + i < b.size(); ++i) body += b[pos + 27 + i];
    if (b[pos + 5] & 4) granule = g;
    pos += 27 + nseg + body;
  }
  if (granule <= 0 || a.rate <= 0) {
    a.error = "no end of stream";
    return a;
  }
  a.seconds = double(granule) / a.rate;
  return a;
}

struct Entry {
  std::string path;
  bool loop = false;
  double minSeconds = 0;
};

std::vector<Entry> listedSounds() {
  std::ifstream in(fs::path(RQ_SOURCE_DIR) / "tests" / "tools" / "sounds.txt");
  std::vector<Entry> out;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream ls(line);
    Entry e;
    std::string word;
    ls >> e.path;
    while (ls >> word) {
      if (word == "loop") e.loop = true;
      else e.minSeconds = std::stod(word);
    }
    out.push_back(e);
  }
  return out;
}

TEST(SoundFiles, EverySoundClassHasAValidFile) {
  const auto entries = listedSounds();
  ASSERT_FALSE(entries.empty());
  for (const Entry& e : entries) {
    SCOPED_TRACE(e.path);
    const fs::path base = fs::path(RQ_SOURCE_DIR) / "assets" / e.path;
    const bool wav = fs::exists(base.string() + ".wav"), ogg = fs::exists(base.string() + ".ogg");
    ASSERT_TRUE(wav || ogg) << "no .wav or .ogg";
    EXPECT_FALSE(wav && ogg) << "two files for one sound class";
    const Audio a = wav ? readWav(readAll(base.string() + ".wav")) : readOgg(readAll(base.string() + ".ogg"));
    ASSERT_EQ(a.error, "");
    EXPECT_TRUE(a.channels == 1 || a.channels == 2);
    EXPECT_TRUE(a.rate == 22050 || a.rate == 44100);
    EXPECT_GT(a.seconds, 0.05);
    EXPECT_GE(a.seconds, e.minSeconds);
    if (!e.loop) {
      EXPECT_LT(a.seconds, 5.0) << "a sound effect is short";
    }
    if (wav && e.loop) {
      // the loop joins on a zero crossing with no larger step than the sound itself makes
      for (size_t ch = 0; ch < a.first.size(); ++ch) {
        EXPECT_LT(std::abs(a.first[ch]) / 32768.0, 0.02);
        EXPECT_LT(std::abs(a.last[ch]) / 32768.0, 0.02);
      }
      EXPECT_LE(a.joinStep, std::max(0.02, 4 * a.typicalStep));
    }
  }
}

TEST(SoundFiles, TheMixerDecodesEveryFile) {
  // the same library the game plays them with, on the silent device unless one is chosen
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
  ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024), 0) << Mix_GetError();
  Mix_Init(MIX_INIT_OGG);
  for (const Entry& e : listedSounds()) {
    SCOPED_TRACE(e.path);
    const fs::path base = fs::path(RQ_SOURCE_DIR) / "assets" / e.path;
    const std::string file = fs::exists(base.string() + ".wav") ? base.string() + ".wav" : base.string() + ".ogg";
    if (e.path.rfind("music/", 0) == 0) {
      Mix_Music* m = Mix_LoadMUS(file.c_str());
      ASSERT_NE(m, nullptr) << Mix_GetError();
      EXPECT_GE(Mix_MusicDuration(m), e.minSeconds);
      Mix_FreeMusic(m);
    } else {
      Mix_Chunk* c = Mix_LoadWAV(file.c_str());
      ASSERT_NE(c, nullptr) << Mix_GetError();
      EXPECT_GT(c->alen, 0u);
      Mix_FreeChunk(c);
    }
  }
  Mix_CloseAudio();
  Mix_Quit();
  SDL_Quit();
}

TEST(SoundFiles, HeaderReadersRejectWhatIsNotSound) {
  const std::vector<unsigned char> junk = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'A', 'V', 'I', ' ', 0, 0};
  EXPECT_NE(readWav(junk).error, "");
  EXPECT_NE(readOgg(junk).error, "");
  // a WAV header with no data chunk has no samples
  std::vector<unsigned char> empty = {'R', 'I', 'F', 'F', 36, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ',
                                      16,  0,   0,   0,   1,  0, 1, 0, 0x22, 0x56, 0, 0, 0x44, 0xac, 0, 0,
                                      2,   0,   16,  0};
  EXPECT_EQ(readWav(empty).error, "no samples");
}

}  // namespace
