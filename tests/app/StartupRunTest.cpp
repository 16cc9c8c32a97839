// The executable with no scene: the game movie starts through the launch screen to the first
// screen.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "AppRun.h"

namespace {

struct Rgb {
  int r, g, b;
  explicit Rgb(std::uint32_t c) : r(static_cast<int>(c >> 16 & 0xFF)), g(static_cast<int>(c >> 8 & 0xFF)), b(static_cast<int>(c & 0xFF)) {}
};

std::string screenshot(int frames) {
  std::string png = ::testing::TempDir() + "startup_" + std::to_string(frames) + ".png";
  EXPECT_EQ(fixtures::rollquest("--headless --frames " + std::to_string(frames) + " --screenshot '" + png + "'"), 0);
  return png;
}

}  // namespace

TEST(StartupRun, TheLaunchScreenShowsOnTheFirstFrameAndTheFirstScreenAfterTheArtIsRendered) {
  {
    std::string png = screenshot(1);
    fixtures::Picture launch(png);
    ASSERT_TRUE(launch.ok());
    Rgb track(launch.rgb(500, 390));  // the loading bar, still empty: its dark track
    EXPECT_TRUE(track.r > track.g && track.g > track.b && track.r < 0x90) << std::hex << launch.rgb(500, 390);
    std::filesystem::remove(png);
  }
  std::string png = screenshot(600);
  fixtures::Picture first(png);
  ASSERT_TRUE(first.ok());
  // The main screen: the front trees, the hero figure beside the title, the sky.
  Rgb trees(first.rgb(660, 470)), hero(first.rgb(100, 120)), sky(first.rgb(30, 30));
  EXPECT_TRUE(trees.g > trees.r + 0x30 && trees.g > trees.b + 0x30) << std::hex << first.rgb(660, 470);
  EXPECT_TRUE(hero.r > 0xE0 && hero.g > 0xC0 && hero.b < 0x90) << std::hex << first.rgb(100, 120);
  EXPECT_TRUE(sky.b > sky.r + 0x60) << std::hex << first.rgb(30, 30);
  std::filesystem::remove(png);
}

// The GPU layer has none of the menus' textures: the menus are built and run all the same.
TEST(StartupRun, OnTheGpuLayerTheMenusStartWithoutTheirTextures) {
  std::string out;
  EXPECT_EQ(fixtures::rollquest("--headless --gpu --frames 200", &out), 0) << out;
}
