// The executable's --level and --walkthrough: a level opened straight after start-up, a recorded
// walkthrough played headless to the level's outcome, refused recordings.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "AppRun.h"
#include "runtime/SharedObject.h"
#include "runtime/TempDataDir.h"
#include "tavik/platform/progress/TK_GameProgress.h"

namespace {

const std::string kLevel = RQ_FIXTURES_DIR "/levels/flow_exit.xml";
const std::string kWalk = RQ_FIXTURES_DIR "/levels/flow_exit_walk.xml";

std::string file(const std::string& name, const std::string& text) {
  std::string path = ::testing::TempDir() + name;
  std::ofstream(path) << text;
  return path;
}

}  // namespace

TEST(WalkthroughRun, ACompletedLevelExitsZeroWithItsTimeAndStars) {
  std::string out;
  ASSERT_EQ(fixtures::rollquest("--headless --level 1 --level-file '" + kLevel + "' --walkthrough '" + kWalk + "'", &out), 0)
      << out;
  EXPECT_NE(out.find("rollquest: level 1 completed in 0:02 (2 s), stars taken 2 of 2, stars earned 3"), std::string::npos)
      << out;
}

TEST(WalkthroughRun, AWalkthroughThatNeverReachesTheExitExitsOne) {
  std::string idle = file("idle_walk.xml", "<level clicks=\"0\"><second data=\"0_0 0_0 0_0\"/></level>");
  std::string out;
  EXPECT_EQ(fixtures::rollquest("--headless --level 1 --level-file '" + kLevel + "' --walkthrough '" + idle + "'", &out), 1);
  EXPECT_NE(out.find("rollquest: level 1 not completed"), std::string::npos) << out;
}

TEST(WalkthroughRun, ARefusedRecordingExitsTwoWithAClearMessage) {
  struct Case {
    std::string path;
    std::string says;
  } cases[] = {
      {file("broken_walk.xml", "<level><second data="), "broken_walk.xml"},
      {file("other_walk.xml", "<map cols=\"1\"/>"), "not a walkthrough recording"},
      {::testing::TempDir() + "missing_walk.xml", "no such file"},
  };
  for (const Case& c : cases) {
    std::string out;
    EXPECT_EQ(fixtures::rollquest("--headless --level 1 --walkthrough '" + c.path + "'", &out), 2) << c.path;
    EXPECT_NE(out.find(c.says), std::string::npos) << out;
  }
}

TEST(WalkthroughRun, ALevelAskedForOpensStraightAfterStartUp) {
  std::string png = ::testing::TempDir() + "level_open.png";
  ASSERT_EQ(fixtures::rollquest("--headless --frames 400 --level 1 --level-file '" + kLevel + "' --screenshot '" + png + "'"),
            0);
  fixtures::Picture p(png);
  ASSERT_TRUE(p.ok());
  // The hero where it stands on the floor (the lower part of its ball), on the stage that the
  // shell stretches from the game's 700 px to its own width.
  std::uint32_t hero = p.rgb(static_cast<int>(100 * p.width() / 700.0), 410);
  EXPECT_GT((hero >> 16) & 0xFF, 0xE0u) << std::hex << hero;
  EXPECT_LT(hero & 0xFF, 0x60u) << std::hex << hero;
  std::filesystem::remove(png);
}


// A player's terminal shows the game's own lines only: nothing of the libraries beneath it.
TEST(WalkthroughRun, StandardOutputHoldsOnlyTheGamesOwnLines) {
  std::string out;
  fixtures::RunOptions o;
  o.output = &out;
  o.stdoutOnly = true;
  ASSERT_EQ(fixtures::rollquest("--headless --level 1 --level-file '" + kLevel + "' --walkthrough '" + kWalk + "'", o), 0);
  ASSERT_FALSE(out.empty());
  std::size_t at = 0;
  while (at < out.size()) {
    std::size_t end = out.find('\n', at);
    std::string line = out.substr(at, end == std::string::npos ? std::string::npos : end - at);
    EXPECT_EQ(line.rfind("rollquest: ", 0), 0u) << line;
    at = end == std::string::npos ? out.size() : end + 1;
  }
}

// The run ends as soon as the level is decided; the level it won is in the save slot all the
// same, solved with its stars.
TEST(WalkthroughRun, AWonLevelIsSolvedWithItsStarsAtTheNextStart) {
  TempDataDir data;
  std::string out;
  fixtures::RunOptions o;
  o.output = &out;
  o.dataDir = data.path().string();
  ASSERT_EQ(fixtures::rollquest("--headless --level 1 --level-file '" + kLevel + "' --walkthrough '" + kWalk + "'", o), 0)
      << out;
  ASSERT_NE(out.find("stars earned 3"), std::string::npos) << out;
  runtime::SharedObject::closeAllForTests();
  tavik::TK_GameProgress progress(30, 1, false);
  std::shared_ptr<tavik::TK_GameScore> score = progress.loadGame("slot");
  const tavik::LevelScore* one = score ? score->getLevel(1) : nullptr;
  ASSERT_TRUE(one);
  EXPECT_TRUE(one->solved);
  EXPECT_EQ(one->stars, 3);
  EXPECT_EQ(score->solvedLevels(), 1u);
  runtime::SharedObject::closeAllForTests();
}
