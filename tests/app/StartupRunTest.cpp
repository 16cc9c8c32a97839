// The executable with no scene: the shell hosts the game movie, which starts through the launch
// screen to the first screen. The shell places the game a frame after it starts and stretches its
// 700 px across the 936 px stage (x on the stage = x in the game x 936 / 700).
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "AppRun.h"
#include "runtime/SharedObject.h"
#include "runtime/TempDataDir.h"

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

// A game x on the stretched stage.
int stretched(int gameX) { return gameX * 936 / 700; }

TEST(StartupRun, TheLaunchScreenShowsOnTheFirstFramesAndTheFirstScreenAfterTheArtIsRendered) {
  {
    std::string png = screenshot(3);  // the host, then the game movie, then the preloader's game root
    fixtures::Picture launch(png);
    ASSERT_TRUE(launch.ok());
    Rgb track(launch.rgb(stretched(500), 390));  // the loading bar, still empty: its dark track
    EXPECT_TRUE(track.r > track.g && track.g > track.b && track.r < 0x90) << std::hex << launch.rgb(stretched(500), 390);
    std::filesystem::remove(png);
  }
  std::string png = screenshot(600);
  fixtures::Picture first(png);
  ASSERT_TRUE(first.ok());
  // The main screen: the front trees, the hero figure beside the title, the sky.
  Rgb trees(first.rgb(stretched(660), 470)), hero(first.rgb(stretched(100), 120)), sky(first.rgb(stretched(30), 30));
  EXPECT_TRUE(trees.g > trees.r + 0x30 && trees.g > trees.b + 0x30) << std::hex << first.rgb(stretched(660), 470);
  EXPECT_TRUE(hero.r > 0xE0 && hero.g > 0xC0 && hero.b < 0x90) << std::hex << first.rgb(stretched(100), 120);
  EXPECT_TRUE(sky.b > sky.r + 0x60) << std::hex << first.rgb(stretched(30), 30);
  std::filesystem::remove(png);
}

// On the GPU layer the menus are built and run from the textures packed at start-up.
TEST(StartupRun, OnTheGpuLayerTheMenusStartAndRun) {
  std::string out;
  EXPECT_EQ(fixtures::rollquest("--headless --gpu --frames 200", &out), 0) << out;
}

// A run that ends at its frame limit ends as a quit does: the session end is recorded for the
// next start.
TEST(StartupRun, ARunEndedByItsFrameLimitQuitsAsEveryRunDoes) {
  TempDataDir data;
  std::string out;
  fixtures::RunOptions o;
  o.output = &out;
  o.dataDir = data.path().string();
  ASSERT_EQ(fixtures::rollquest("--headless --frames 400", o), 0) << out;
  runtime::SharedObject::closeAllForTests();
  const runtime::Value* end = runtime::SharedObject::getLocal("OlvanaSendra")->data().get("sessionEndEvent");
  EXPECT_TRUE(end && end->isRecord()) << out;
  runtime::SharedObject::closeAllForTests();
}
