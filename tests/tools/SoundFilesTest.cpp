#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>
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
  std::vector<int16_t> samples;  // interleaved frames of a PCM file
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
  a.samples.resize(frames * a.channels);
  for (size_t i = 0; i < a.samples.size(); ++i) a.samples[i] = static_cast<int16_t>(le16(data + 2 * i));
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
  double loopSeconds = 0;  // the length of one loop
  double minSeconds = 0;
  bool music() const { return path.rfind("music/", 0) == 0; }
  fs::path file() const {
    const fs::path base = fs::path(RQ_SOURCE_DIR) / "assets" / path;
    return fs::exists(base.string() + ".wav") ? base.string() + ".wav" : base.string() + ".ogg";
  }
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
      if (word == "loop") {
        e.loop = true;
        ls >> e.loopSeconds;
      } else if (word == "min") {
        ls >> e.minSeconds;
      }
    }
    out.push_back(e);
  }
  return out;
}

// The audio device the game plays through, on the silent driver unless one is chosen; decodes
// Ogg Vorbis to 44100 Hz stereo, the music's own format.
class Mixer {
 public:
  Mixer() {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ok_ = SDL_Init(SDL_INIT_AUDIO) == 0 && Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) == 0;
    if (ok_) Mix_Init(MIX_INIT_OGG);
  }
  ~Mixer() {
    if (ok_) {
      Mix_CloseAudio();
      Mix_Quit();
    }
    SDL_Quit();
  }
  bool ok() const { return ok_; }

  // The decoded samples of a sound file, as the mixer will play them.
  Audio decode(const fs::path& file) const {
    Audio a;
    Mix_Chunk* c = Mix_LoadWAV(file.c_str());
    if (!c) {
      a.error = Mix_GetError();
      return a;
    }
    a.channels = 2;
    a.rate = 44100;
    a.samples.assign(reinterpret_cast<const int16_t*>(c->abuf), reinterpret_cast<const int16_t*>(c->abuf + c->alen));
    a.seconds = double(a.samples.size() / 2) / a.rate;
    Mix_FreeChunk(c);
    return a;
  }

 private:
  bool ok_ = false;
};

constexpr double kPi = 3.14159265358979323846;

double dbfs(double db) { return 32768.0 * std::pow(10.0, db / 20); }

// What the samples of one sound must show: a one-shot starts on a zero sample with sound within
// 5 ms, ends on a quiet sample after at most 20 ms of digital silence; a loop is exactly as long
// as listed and joins with no larger step than its own neighbouring samples make; nothing comes
// near full scale (effects peak at -3 dBFS or lower, the music at -6 dBFS or lower).
void checkSamples(const Entry& e, const Audio& a, bool lossy) {
  const size_t ch = static_cast<size_t>(a.channels);
  const size_t frames = a.samples.size() / ch;
  ASSERT_GT(frames, 64u);
  auto at = [&](size_t frame, size_t c) { return static_cast<double>(a.samples[frame * ch + c]); };
  auto loudest = [&](size_t frame) {
    double m = 0;
    for (size_t c = 0; c < ch; ++c) m = std::max(m, std::abs(at(frame, c)));
    return m;
  };
  double peak = 0;
  for (size_t f = 0; f < frames; ++f) peak = std::max(peak, loudest(f));
  EXPECT_LT(peak, dbfs(e.music() ? -6 : -3)) << "too near full scale";

  if (!e.loop) {
    EXPECT_EQ(loudest(0), 0) << "a one-shot starts on a zero sample";
    EXPECT_LE(loudest(frames - 1), dbfs(-60)) << "a one-shot ends quietly";
    size_t lead = 0;
    while (lead < frames && loudest(lead) < dbfs(-60)) ++lead;
    EXPECT_LE(lead * 1000.0 / a.rate, 5.0) << "leading silence";
    size_t trail = 0;
    while (trail < frames && loudest(frames - 1 - trail) == 0) ++trail;
    EXPECT_LE(trail * 1000.0 / a.rate, 20.0) << "trailing digital silence";
    return;
  }
  EXPECT_NEAR(double(frames), e.loopSeconds * a.rate, 1.0) << "loop length";
  // the seam: the step from the last frame to the first against the steps just either side of it
  // (not counting the steps off the two end frames, which a click at the seam would be in)
  for (size_t c = 0; c < ch; ++c) {
    double local = 0;
    for (size_t f = 2; f < 32; ++f) {
      local = std::max(local, std::abs(at(f, c) - at(f - 1, c)));
      local = std::max(local, std::abs(at(frames - f, c) - at(frames - f - 1, c)));
    }
    const double join = std::abs(at(0, c) - at(frames - 1, c));
    const double slack = lossy ? dbfs(-54) : 2;  // a lossy decoder blurs the two ends a little
    EXPECT_LE(join, 1.5 * local + slack) << "the loop clicks where it joins, channel " << c;
    EXPECT_LE(std::abs(at(0, c)), local + slack) << "the loop starts away from a zero crossing, channel " << c;
  }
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
    if (e.music()) {
      EXPECT_TRUE(ogg) << "music is Ogg Vorbis";
      EXPECT_EQ(a.channels, 2);
      EXPECT_EQ(a.rate, 44100);
    } else {
      EXPECT_TRUE(wav) << "effects are 16-bit PCM WAV";
      EXPECT_EQ(a.channels, 1);
      EXPECT_EQ(a.rate, 22050);
    }
    EXPECT_GT(a.seconds, 0.05);
    EXPECT_GE(a.seconds, e.minSeconds);
    if (!e.loop) {
      EXPECT_LT(a.seconds, 5.0) << "a sound effect is short";
    } else {
      EXPECT_GT(e.loopSeconds, 0) << "a loop lists its length";
    }
  }
}

TEST(SoundFiles, EveryFileStartsEndsAndLoopsCleanlyWithHeadroom) {
  const Mixer mixer;
  ASSERT_TRUE(mixer.ok()) << SDL_GetError();
  for (const Entry& e : listedSounds()) {
    SCOPED_TRACE(e.path);
    const fs::path file = e.file();
    const bool ogg = file.extension() == ".ogg";
    const Audio a = ogg ? mixer.decode(file) : readWav(readAll(file));
    ASSERT_EQ(a.error, "");
    checkSamples(e, a, ogg);
  }
}

TEST(SoundFiles, TheMixerDecodesEveryFile) {
  const Mixer mixer;
  ASSERT_TRUE(mixer.ok()) << SDL_GetError();
  for (const Entry& e : listedSounds()) {
    SCOPED_TRACE(e.path);
    const std::string file = e.file().string();
    if (e.music()) {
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
}

TEST(SoundFiles, TheChecksCatchClicksTruncationAndFullScale) {
  // a clean one-shot and a clean loop pass; each fault the checks are for fails them
  const Entry shot{"sounds/Test"}, loop{"sounds/TestLoop", true, 0.1};
  auto tone = [](size_t frames, double hz, double amp, bool fadeOut) {
    Audio a;
    a.channels = 1;
    a.rate = 22050;
    for (size_t i = 0; i < frames; ++i) {
      double gain = fadeOut ? std::min(1.0, double(frames - 1 - i) / 200) : 1.0;
      a.samples.push_back(static_cast<int16_t>(std::lround(amp * gain * std::sin(2 * kPi * hz * double(i) / 22050))));
    }
    return a;
  };
  auto failures = [](const Entry& e, const Audio& a) {
    ::testing::TestPartResultArray results;
    {
      ::testing::ScopedFakeTestPartResultReporter reporter(
          ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
      checkSamples(e, a, false);
    }
    return results.size();
  };
  EXPECT_EQ(failures(shot, tone(4410, 441, 16000, true)), 0u);
  EXPECT_EQ(failures(loop, tone(2205, 100, 16000, false)), 0u);  // ten whole periods
  EXPECT_GT(failures(shot, tone(4410, 441, 16000, false)), 0u);  // cut off mid-wave
  EXPECT_GT(failures(shot, tone(4410, 441, 32767, true)), 0u);   // full scale
  Audio late = tone(4410, 441, 16000, true);
  late.samples.insert(late.samples.begin(), 441, 0);              // 20 ms of silence before the sound
  EXPECT_GT(failures(shot, late), 0u);
  Audio clicky = tone(2205, 100, 16000, false);
  clicky.samples.back() = 12000;                                  // a step at the seam
  EXPECT_GT(failures(loop, clicky), 0u);
  EXPECT_GT(failures(loop, tone(2210, 100, 16000, false)), 0u);   // longer than listed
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
