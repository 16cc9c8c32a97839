// Level 1 played headless from its text walkthrough, as CI replays it: to the exit with all its
// stars and the chest opened, and to the same final state on every run. A screenshot in mid-play.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>

#include "AppRun.h"

namespace {

const std::string kWalk = RQ_SOURCE_DIR "/walkthroughs/Level_1.txt";

// The text after "rollquest: final state " in a run's output, or "".
std::string finalState(const std::string& out) {
  const std::string mark = "rollquest: final state ";
  std::size_t at = out.find(mark);
  return at == std::string::npos ? "" : out.substr(at + mark.size(), 16);
}

TEST(LevelOneRun, TheWalkthroughReachesTheExitWithEveryStarAndTheTreasureTwiceToOneFinalState) {
  std::string first, second;
  ASSERT_EQ(fixtures::rollquest("--headless --level 1 --walkthrough '" + kWalk + "'", &first), 0) << first;
  ASSERT_EQ(fixtures::rollquest("--headless --level 1 --walkthrough '" + kWalk + "'", &second), 0) << second;
  for (const std::string* out : {&first, &second}) {
    EXPECT_NE(out->find("rollquest: level 1 completed in"), std::string::npos) << *out;
    EXPECT_NE(out->find("stars taken 5 of 5, stars earned 3, treasure taken"), std::string::npos) << *out;
  }
  ASSERT_EQ(finalState(first).size(), 16u) << first;
  EXPECT_EQ(finalState(first), finalState(second));
}

TEST(LevelOneRun, AScreenshotInMidPlayShowsTheHeroTheIslandsTheStarsAndTheExit) {
  std::string png = ::testing::TempDir() + "level_1_mid.png";
  // Frame 75 of the run: two stars taken, the hero rolling under the right island.
  ASSERT_EQ(
      fixtures::rollquest("--headless --level 1 --walkthrough '" + kWalk + "' --frames 75 --screenshot '" + png + "'"),
      1);  // stopped before the exit
  fixtures::Picture p(png);
  ASSERT_TRUE(p.ok());
  auto r = [](std::uint32_t c) { return static_cast<int>((c >> 16) & 0xFF); };
  auto g = [](std::uint32_t c) { return static_cast<int>((c >> 8) & 0xFF); };
  auto b = [](std::uint32_t c) { return static_cast<int>(c & 0xFF); };
  auto gold = [&](std::uint32_t c) { return r(c) > 0xE0 && g(c) > 0x90 && b(c) < 0x50; };
  auto earth = [&](std::uint32_t c) { return r(c) > 0xA0 && g(c) > 0x50 && g(c) < 0x80 && b(c) < 0x40; };
  auto stone = [&](std::uint32_t c) { return r(c) > 0xA0 && b(c) > r(c) && b(c) > 0xC0; };
  struct Probe {
    const char* what;
    int x, y;
    std::function<bool(std::uint32_t)> looks;
  } probes[] = {
      {"the hero", 557, 405, gold},
      {"the high star", 350, 150, gold},
      {"the star over the middle island", 350, 265, gold},
      {"the last star on the floor", 630, 395, gold},
      {"the left island", 140, 345, earth},
      {"the middle island", 350, 340, earth},
      {"the right island", 560, 345, earth},
      {"the exit's stone arch", 500, 200, stone},
      {"the composed floor", 300, 470, earth},
  };
  // The shell stretches the game's 700 px horizontally to the stage's width.
  const double sx = p.width() / 700.0;
  for (const Probe& probe : probes) {
    const int x = static_cast<int>(std::lround(probe.x * sx));
    EXPECT_TRUE(probe.looks(p.rgb(x, probe.y))) << probe.what << ": " << std::hex << p.rgb(x, probe.y);
  }
  std::filesystem::remove(png);
}

}  // namespace
