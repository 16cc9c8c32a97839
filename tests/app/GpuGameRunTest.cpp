// The game run with --gpu: the GPU layer shows what the display list shows, screenshot against
// screenshot, both on SDL's software renderer.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "AppRun.h"

namespace {

// Each channel within `tolerance`.
bool near(std::uint32_t got, std::uint32_t want, int tolerance) {
  for (int shift = 0; shift < 24; shift += 8) {
    int d = static_cast<int>((got >> shift) & 0xFF) - static_cast<int>((want >> shift) & 0xFF);
    if (std::abs(d) > tolerance) return false;
  }
  return true;
}

// A game x on the stage, which the shell stretches from the game's 700 px to its 936 px.
int stretched(int gameX) { return gameX * 936 / 700; }

struct Shot {
  std::string png;
  // Named by process, so that runs of this test at the same time keep their own files.
  explicit Shot(const std::string& name)
      : png(::testing::TempDir() + std::to_string(::getpid()) + "_" + name) {}
  ~Shot() { std::filesystem::remove(png); }
};

}  // namespace

TEST(GpuGameRun, TheMenusAndLevelOneShowTheBitmapPicture) {
  ::setenv("SDL_RENDER_DRIVER", "software", 1);  // the runs inherit it
  struct Case {
    std::string what, args;
    std::vector<std::pair<int, int>> probes;  // game x, stage y
  };
  const std::vector<Case> cases = {
      // The sun figure, the title, the play button, the bushes, the sky.
      {"main screen", "--frames 200", {{110, 150}, {420, 150}, {350, 380}, {60, 470}, {30, 30}}},
      // The hero on the floor, the chest, a star, the exit door, the HUD's hearts, the ground.
      {"level 1", "--frames 400 --level 1", {{100, 410}, {140, 270}, {350, 265}, {560, 250}, {80, 28}, {350, 490}}},
  };
  for (const Case& c : cases) {
    Shot bitmapShot("gpugame_bitmap.png"), gpuShot("gpugame_gpu.png");
    std::string out;
    ASSERT_EQ(fixtures::rollquest("--headless " + c.args + " --screenshot '" + bitmapShot.png + "'", &out), 0) << out;
    ASSERT_EQ(fixtures::rollquest("--headless --gpu " + c.args + " --screenshot '" + gpuShot.png + "'", &out), 0) << out;
    fixtures::Picture bitmap(bitmapShot.png), gpu(gpuShot.png);
    ASSERT_TRUE(bitmap.ok() && gpu.ok()) << c.what;
    ASSERT_EQ(gpu.width(), bitmap.width());
    ASSERT_EQ(gpu.height(), bitmap.height());
    // A GPU pixel is off when no bitmap pixel within one pixel of it has its colour: pictures
    // stretched by the shell sample their edges a pixel apart on the two paths.
    auto matched = [&](int x, int y) {
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          int bx = x + dx, by = y + dy;
          if (bx >= 0 && by >= 0 && bx < bitmap.width() && by < bitmap.height() &&
              near(gpu.rgb(x, y), bitmap.rgb(bx, by), 8))
            return true;
        }
      return false;
    };
    int off = 0, black = 0;
    for (int y = 0; y < bitmap.height(); ++y) {
      for (int x = 0; x < bitmap.width(); ++x) {
        off += !matched(x, y);
        black += gpu.rgb(x, y) == 0;
      }
    }
    const int pixels = bitmap.width() * bitmap.height();
    EXPECT_LT(black, pixels / 100) << c.what << ": the GPU picture is not drawn";
    // What is left: the stars' glow, which turns with the star on the GPU path only, and
    // smoothed outlines.
    EXPECT_LT(off, pixels * 3 / 100) << c.what << ": " << off << " of " << pixels << " pixels differ";
    for (auto [x, y] : c.probes)
      EXPECT_TRUE(near(gpu.rgb(stretched(x), y), bitmap.rgb(stretched(x), y), 8))
          << c.what << " at " << x << "," << y << ": " << std::hex << gpu.rgb(stretched(x), y) << " is not "
          << bitmap.rgb(stretched(x), y);
  }
}

// The GPU path only draws: level 1's walkthrough ends in the same state, bit for bit.
TEST(GpuGameRun, LevelOnesWalkthroughEndsInTheSameStateOnBothPaths) {
  const std::string walk = RQ_SOURCE_DIR "/walkthroughs/Level_1.txt";
  auto finalLine = [](const std::string& out) {
    std::size_t at = out.find("rollquest: final state ");
    return at == std::string::npos ? std::string() : out.substr(at, out.find('\n', at) - at);
  };
  std::string bitmapOut, gpuOut;
  ASSERT_EQ(fixtures::rollquest("--headless --level 1 --walkthrough '" + walk + "'", &bitmapOut), 0) << bitmapOut;
  ASSERT_EQ(fixtures::rollquest("--headless --gpu --level 1 --walkthrough '" + walk + "'", &gpuOut), 0) << gpuOut;
  ASSERT_FALSE(finalLine(bitmapOut).empty()) << bitmapOut;
  EXPECT_EQ(finalLine(gpuOut), finalLine(bitmapOut));
}
