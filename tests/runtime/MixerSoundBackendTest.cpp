#include "runtime/MixerSoundBackend.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "runtime/SoundBytes.h"

using namespace runtime;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kRate = 44100;

using sound_test::put16;

// 0.1 s of a 100 Hz sine at half scale, 44100 Hz stereo: ten whole periods, so it loops cleanly.
std::string sineLoop() {
  const unsigned frames = kRate / 10;
  std::string s = sound_test::pcmWavHeader(2, kRate, 16, frames * 4);
  for (unsigned i = 0; i < frames; ++i) {
    auto v = static_cast<int16_t>(std::lround(16384 * std::sin(2 * kPi * 100 * i / kRate)));
    put16(s, static_cast<uint16_t>(v));
    put16(s, static_cast<uint16_t>(v));
  }
  return s;
}

// Runs the mixer on SDL's disk driver, which writes what would be played to a file.
class DiskMixer : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("rq-mixer-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    oldDriver_ = driver ? driver : "";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", (dir_ / "out.raw").c_str(), 1);
    std::ofstream(dir_ / "loop.wav", std::ios::binary) << sineLoop();
  }
  void TearDown() override {
    backend_.reset();
    setenv("SDL_AUDIODRIVER", oldDriver_.c_str(), 1);
    unsetenv("SDL_DISKAUDIOFILE");
    std::filesystem::remove_all(dir_);
  }
  // The samples written while the device was open (after the back end is closed).
  std::vector<int16_t> output() {
    backend_.reset();
    std::ifstream in(dir_ / "out.raw", std::ios::binary);
    std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::vector<int16_t> out(bytes.size() / 2);
    for (size_t i = 0; i < out.size(); ++i) {
      out[i] = static_cast<int16_t>(static_cast<uint8_t>(bytes[2 * i]) | static_cast<uint8_t>(bytes[2 * i + 1]) << 8);
    }
    return out;
  }
  // Waits until the device has written `ms` more milliseconds of output (or 5 s have passed), so
  // that the steps of a test follow the mixer's progress, however busy the machine is.
  void wait(int ms) {
    std::error_code ec;
    const auto from = std::filesystem::file_size(dir_ / "out.raw", ec);
    const auto want = (ec ? 0 : from) + static_cast<std::uintmax_t>(ms) * kRate / 1000 * 4;
    for (int i = 0; i < 500; ++i) {
      auto now = std::filesystem::file_size(dir_ / "out.raw", ec);
      if (!ec && now >= want) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }

  std::filesystem::path dir_;
  std::string oldDriver_;
  std::unique_ptr<MixerSoundBackend> backend_;
};

}  // namespace

TEST_F(DiskMixer, ALoopingSoundFadesOutInsteadOfHaltingMidWave) {
  backend_ = MixerSoundBackend::open();
  if (!backend_) GTEST_SKIP() << "SDL has no disk audio driver here";
  auto loop = backend_->decode(dir_ / "loop.wav");
  ASSERT_TRUE(loop);
  const double length = backend_->lengthMs(loop);
  EXPECT_NEAR(length, 100, 0.1);

  backend_->setLevels(0, 1, 0);
  ASSERT_TRUE(backend_->start(0, loop, 0, length, 1000));
  wait(120);
  backend_->fadeOut(0);
  // the voice is free at once: its next sound starts while the last one fades on
  backend_->setLevels(0, 1, 0);
  ASSERT_TRUE(backend_->start(0, loop, 50, length, 1000));  // from a zero crossing
  wait(120);
  backend_->fadeOut(0);
  wait(120);
  EXPECT_TRUE(backend_->takeFinished().empty()) << "a faded voice reports no completion";
  wait(60);

  const std::vector<int16_t> out = output();
  ASSERT_GT(out.size(), 2u * kRate / 10);
  // one sine moves at most 16384 * 2 pi * 100 / 44100 per sample; two overlap while one fades
  const double sineStep = 16384 * 2 * kPi * 100 / kRate;
  int peak = 0;
  double step = 0;
  for (size_t i = 2; i < out.size(); ++i) {
    peak = std::max(peak, std::abs(int(out[i])));
    step = std::max(step, std::abs(double(out[i]) - out[i - 2]));  // same channel, one frame apart
  }
  EXPECT_GT(peak, 12000) << "the loop was heard";
  EXPECT_LT(step, 2.3 * sineStep) << "a sound halted mid-wave";
  for (size_t i = out.size() - kRate / 50 * 2; i < out.size(); ++i) ASSERT_EQ(out[i], 0) << "silent at the end";
}
