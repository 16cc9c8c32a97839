// campaign_play on parts of the campaign: levels opened one after the other by the game's own
// flow from an empty save, the flow's end after the last level, and the failures it names.
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Played {
  int status = -1;
  std::string out;
};

// campaign_play with `args`, its output kept; the program makes and removes its own save folder.
Played campaign(const std::string& args) {
  static int count = 0;
  const std::string log = ::testing::TempDir() + "campaign-" + std::to_string(::getpid()) + "-" +
                          std::to_string(++count) + ".log";
  const std::string command = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '" RQ_CAMPAIGN_PLAY "' " + args +
                              " > '" + log + "' 2>&1";
  Played p;
  const int status = std::system(command.c_str());
  p.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream in(log);
  p.out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  std::error_code ec;
  fs::remove(log, ec);
  return p;
}

// A folder of walkthroughs named after levels, each a copy of a shipped one.
fs::path walkthroughFolder(const std::string& name, const std::vector<std::pair<int, int>>& levelFromShipped) {
  const fs::path folder = fs::path(::testing::TempDir()) / ("campaign-" + std::to_string(::getpid()) + "-" + name);
  fs::remove_all(folder);
  fs::create_directories(folder);
  for (auto [level, shipped] : levelFromShipped)
    fs::copy_file(fs::path(RQ_SOURCE_DIR) / "walkthroughs" / ("Level_" + std::to_string(shipped) + ".txt"),
                  folder / ("Level_" + std::to_string(level) + ".txt"));
  return folder;
}

// The last two levels: the second opened by Space on the first's complete window, and after it
// the flow goes to the levels screen with both levels in the save.
TEST(CampaignPlay, TheLastLevelsPlayThroughTheFlowToTheGamesEnd) {
  Played p = campaign("--walkthroughs '" RQ_SOURCE_DIR "/walkthroughs' --first 29 --last 30");
  EXPECT_EQ(p.status, 0) << p.out;
  for (const char* line : {"level 29 completed:", "level 30 completed:", "2 of 2 levels completed in",
                           "the save holds 2 solved level(s) (2 in the running game)",
                           "the game is complete: the flow went to the levels screen after level 30"})
    EXPECT_NE(p.out.find(line), std::string::npos) << line << "\n" << p.out;
}

// A level plays as it does alone whatever the flow played before it in the process: these walks
// pass alone, and failed after the levels before them while the solver kept its history.
TEST(CampaignPlay, ALevelPlaysAsAloneAfterTheLevelsBeforeIt) {
  for (const char* part : {"--first 7 --last 9", "--first 24 --last 25"}) {
    Played p = campaign("--walkthroughs '" RQ_SOURCE_DIR "/walkthroughs' " + std::string(part));
    EXPECT_EQ(p.status, 0) << part << "\n" << p.out;
  }
}

TEST(CampaignPlay, NamesWhatStopsTheCampaign) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> walkthroughs;  // level, shipped walkthrough copied for it
    const char* args;
    const char* message;
  };
  const Case cases[] = {
      {"walkthroughs missing", {{1, 1}}, "--last 3", "for level(s) 2, 3: the campaign cannot be played"},
      {"a walkthrough of another level", {{29, 30}, {30, 30}}, "--first 29 --last 30",
       "FAILED at level 29: its walkthrough does not complete the level from the flow"},
  };
  int n = 0;
  for (const Case& c : cases) {
    const fs::path folder = walkthroughFolder(std::to_string(++n), c.walkthroughs);
    Played p = campaign("--walkthroughs '" + folder.string() + "' " + c.args);
    EXPECT_EQ(p.status, 1) << c.what << "\n" << p.out;
    EXPECT_NE(p.out.find(c.message), std::string::npos) << c.what << "\n" << p.out;
    fs::remove_all(folder);
  }
  EXPECT_EQ(campaign("--walkthroughs x --first 5 --last 4").status, 2);
  EXPECT_EQ(campaign("--first 31").status, 2);
}

}  // namespace
