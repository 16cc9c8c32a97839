// walkthrough_find run as level authors run it: searches that end in walkthroughs the program
// itself replays to the same final state, a check, an extended hand-written start, a budget
// that runs out, and refused input.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "levels/finder/TrialTree.h"
#include "tools/levels/LevelText.h"

namespace {

const std::string kFixtures = RQ_FIXTURES_DIR "/levels/";

// Runs a program headless with a fresh store folder; its exit status, its output in `out`.
int run(const std::string& program, const std::string& args, std::string* out = nullptr) {
  static int count = 0;
  const std::string base =
      ::testing::TempDir() + "rq-find-" + std::to_string(::getpid()) + "-" + std::to_string(++count);
  const std::string log = base + ".log";
  const std::string command =
      "rm -rf '" + base + "' && mkdir -p '" + base + "' && ROLLQUEST_DATA_DIR='" + base +
      "' ROLLQUEST_SDK_URL=http://127.0.0.1:9/ SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '" + program + "' " +
      args + " > '" + log + "' 2>&1";
  const int status = std::system(command.c_str());
  if (out) {
    std::ifstream in(log);
    out->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::system(("rm -rf '" + base + "' '" + log + "'").c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int find(const std::string& args, std::string* out) { return run(RQ_WALKTHROUGH_FIND, args, out); }

// The 16 hex digits after "PROGRAM: final state ", or "".
std::string finalState(const std::string& out, const std::string& program) {
  const std::string mark = program + ": final state ";
  const std::size_t at = out.find(mark);
  return at == std::string::npos ? "" : out.substr(at + mark.size(), 16);
}

// Per process: other runs of these tests on the machine write the same names.
std::string walkPath(const std::string& name) {
  return ::testing::TempDir() + "find-" + std::to_string(::getpid()) + "-" + name + ".txt";
}

// Finds a walkthrough with `args`, then has the program replay what was written: both complete
// the level, to the same final state.
void findAndReplay(const std::string& levelArgs, const std::string& findArgs, const std::string& name,
                   std::string* text = nullptr) {
  const std::string walk = walkPath(name);
  std::string out, replay;
  ASSERT_EQ(find(levelArgs + " " + findArgs + " --out '" + walk + "'", &out), 0) << out;
  EXPECT_NE(out.find("walkthrough_find: wrote " + walk), std::string::npos) << out;
  ASSERT_EQ(run(RQ_ROLLQUEST, "--headless " + levelArgs + " --walkthrough '" + walk + "'", &replay), 0) << replay;
  EXPECT_NE(replay.find("completed in"), std::string::npos) << replay;
  ASSERT_EQ(finalState(out, "walkthrough_find").size(), 16u) << out;
  EXPECT_EQ(finalState(out, "walkthrough_find"), finalState(replay, "rollquest")) << out << replay;
  if (text) *text = levels_test::readText(walk);
  std::filesystem::remove(walk);
}

// The searches of these tests keep a narrow beam and two trials at a time: CI runs them beside
// the other tests.
const std::string kSmall = " --beam 4 --jobs 2 --max-seconds 600";

// A gap to jump, a ledge to climb, a moving island to ride over spikes too wide to jump.
class FixtureRoom : public ::testing::TestWithParam<const char*> {};

TEST_P(FixtureRoom, IsFoundToItsStarAndExitAndReplaysToTheSameFinalState) {
  const std::string room = GetParam();
  std::string text;
  findAndReplay("--level 1 --level-file '" + kFixtures + room + ".xml'", kSmall, room, &text);
  EXPECT_NE(text.find("found by walkthrough_find (goals: star, exit)"), std::string::npos) << text;
}

INSTANTIATE_TEST_SUITE_P(WalkthroughFind, FixtureRoom,
                         ::testing::Values("finder_gap", "finder_ledge", "finder_island"));

// A search of level 1 takes minutes under the sanitizers; the fixture rooms run the same code.
#if defined(__SANITIZE_ADDRESS__)
#define SKIP_UNDER_SANITIZERS() GTEST_SKIP() << "level 1's searches run in the release build only"
#else
#define SKIP_UNDER_SANITIZERS() (void)0
#endif

TEST(WalkthroughFind, FindsLevelOneWithTheStarsTheExitNeeds) {
  SKIP_UNDER_SANITIZERS();
  std::string text;
  findAndReplay("--level 1", kSmall, "level1", &text);
  EXPECT_NE(text.find("stars taken 5 of 5"), std::string::npos) << text;
}

TEST(WalkthroughFind, FindsLevelOneWithNamedGoalsInTheirOrder) {
  SKIP_UNDER_SANITIZERS();
  std::string text;
  findAndReplay("--level 1",
                "--goal star:3 --goal star:2 --goal star:1 --goal star:4 --goal star:5 --goal exit" + kSmall,
                "level1-named", &text);
  EXPECT_NE(text.find("goals: star:3, star:2, star:1, star:4, star:5, exit"), std::string::npos) << text;
}

TEST(WalkthroughFind, ExtendsAHandWrittenStartKeepingItAsWritten) {
  const std::string start = walkPath("start");
  {
    std::ofstream o(start);
    o << "# by hand: roll up to the spikes\n0-25 right\n40 end\n";
  }
  std::string text;
  findAndReplay("--level 1 --level-file '" + kFixtures + "finder_gap.xml'", "--from '" + start + "'" + kSmall,
                "extended", &text);
  EXPECT_EQ(text.rfind("# by hand: roll up to the spikes\n0-25 right\n# finder_gap.xml, from frame 40:", 0), 0u)
      << text;
  EXPECT_EQ(text.find("40 end"), std::string::npos) << text;
  std::filesystem::remove(start);
}

TEST(WalkthroughFind, ChecksAWalkthroughAsTheProgramReplaysIt) {
  const std::string level1 = RQ_SOURCE_DIR "/walkthroughs/Level_1.txt";
  std::string out, replay;
  ASSERT_EQ(find("--level 1 --check '" + level1 + "'", &out), 0) << out;
  ASSERT_EQ(run(RQ_ROLLQUEST, "--headless --level 1 --walkthrough '" + level1 + "'", &replay), 0) << replay;
  EXPECT_NE(out.find("walkthrough_find: level 1 completed in"), std::string::npos) << out;
  EXPECT_NE(out.find("stars taken 5 of 5, stars earned 3, treasure taken"), std::string::npos) << out;
  EXPECT_NE(out.find("walkthrough_find: goals taken 6 of 6"), std::string::npos) << out;
  EXPECT_EQ(finalState(out, "walkthrough_find"), finalState(replay, "rollquest"));

  // A walkthrough that stops short: not completed, status 1.
  const std::string shortWalk = walkPath("short");
  {
    std::ofstream o(shortWalk);
    o << "0-80 right\n";
  }
  ASSERT_EQ(find("--level 1 --check '" + shortWalk + "'", &out), 1) << out;
  EXPECT_NE(out.find("walkthrough_find: level 1 not completed"), std::string::npos) << out;
  EXPECT_NE(out.find("walkthrough_find: goals taken 3 of 6"), std::string::npos) << out;
  std::filesystem::remove(shortWalk);
}

// A lever counts once it leans the other way, a button while pressed, a door once it stands the
// other way: being near them is not enough. The mechanism fixtures' walkthroughs switch them.
TEST(WalkthroughFind, ChecksSwitchesAndDoorsByTheirStateNotByTouch) {
  struct Case {
    const char* level;
    std::string walk;  // a fixture's, or written here
    const char* goals;
    const char* taken;
  };
  const std::string fixtures = RQ_FIXTURES_DIR "/walkthroughs/";
  const std::string touch = walkPath("touch");
  {
    // Up to the lever (210) and back before it is pushed over.
    std::ofstream o(touch);
    o << "0-14 right\n15-40 left\n60 end\n";
  }
  const Case cases[] = {
      {"mech_lever_door_elevator", fixtures + "mech_lever_door_elevator.txt", "--goal lever --goal door --goal exit",
       "goals taken 3 of 3"},
      {"mech_box_button", fixtures + "mech_box_button.txt", "--goal button --goal door --goal exit",
       "goals taken 3 of 3"},
      // The hero passes within 25 px of the lever's foot (the point) and turns back: not switched.
      {"mech_lever_door_elevator", touch, "--goal at:1,1,185,391 --goal lever", "goals taken 1 of 2"},
  };
  for (const Case& c : cases) {
    std::string out;
    find("--level 1 --level-file '" + kFixtures + c.level + ".xml' --check '" + c.walk + "' " + c.goals, &out);
    EXPECT_NE(out.find(std::string("walkthrough_find: ") + c.taken), std::string::npos)
        << c.level << " " << c.goals << "\n"
        << out;
  }
  std::filesystem::remove(touch);
}

TEST(WalkthroughFind, SaysPlainlyWhenTheBudgetRunsOut) {
  std::string out;
  const std::string walk = walkPath("budget");
  ASSERT_EQ(find("--level 1 --max-trials 12 --out '" + walk + "'", &out), 1) << out;
  EXPECT_NE(out.find("walkthrough_find: no walkthrough found within the budget (9 trials"), std::string::npos) << out;
  EXPECT_NE(out.find("the best took"), std::string::npos) << out;
  EXPECT_FALSE(std::filesystem::exists(walk)) << "nothing is written";
}

// A search's states copy their memory every few generations: every byte reads the same at the
// same address afterwards (a file's private mapping, its untouched pages included; a sparse
// anonymous mapping; the heap), and the process goes on allocating and forking. In a child, so
// that the test process keeps its own memory as it was.
TEST(WalkthroughFind, MemoryCopiedForForksReadsTheSameAndGoesOn) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the copy is left out under the address sanitizer";
#endif
  const std::string path = walkPath("mapped");
  constexpr std::size_t PAGE = 4096, PAGES = 64;
  {
    std::ofstream o(path, std::ios::binary);
    for (std::size_t i = 0; i < PAGE * PAGES; ++i) o.put(static_cast<char>(i * 7 % 251));
  }
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    const int fd = ::open(path.c_str(), O_RDONLY);
    auto* file = static_cast<unsigned char*>(
        ::mmap(nullptr, PAGE * PAGES, PROT_READ | PROT_WRITE, MAP_PRIVATE, fd, 0));
    auto* sparse = static_cast<unsigned char*>(
        ::mmap(nullptr, PAGE * 1024, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    if (fd < 0 || file == MAP_FAILED || sparse == MAP_FAILED) ::_exit(10);
    file[3 * PAGE + 5] = 1;  // one page written, the rest still the file's
    sparse[700 * PAGE + 9] = 42;
    std::vector<std::uint32_t> big(1u << 20);  // a mapping of its own
    for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<std::uint32_t>(i * 2654435761u);
    std::vector<std::unique_ptr<std::string>> small;
    for (int i = 0; i < 500; ++i) small.push_back(std::make_unique<std::string>(40, static_cast<char>('a' + i % 26)));

    walkfinder::TrialTree::freshenMemory();

    std::ifstream maps("/proc/self/maps");
    const std::string text{std::istreambuf_iterator<char>(maps), std::istreambuf_iterator<char>()};
    if (text.find(path) != std::string::npos) ::_exit(11);  // the file's mapping was not copied
    for (std::size_t i = 0; i < PAGE * PAGES; ++i)
      if (file[i] != (i == 3 * PAGE + 5 ? 1 : static_cast<unsigned char>(i * 7 % 251))) ::_exit(12);
    for (std::size_t i = 0; i < PAGE * 1024; ++i)
      if (sparse[i] != (i == 700 * PAGE + 9 ? 42 : 0)) ::_exit(13);
    for (std::size_t i = 0; i < big.size(); ++i)
      if (big[i] != static_cast<std::uint32_t>(i * 2654435761u)) ::_exit(14);
    for (int i = 0; i < 500; ++i)
      if (*small[static_cast<std::size_t>(i)] != std::string(40, static_cast<char>('a' + i % 26))) ::_exit(15);
    small.clear();
    for (int i = 0; i < 2000; ++i) small.push_back(std::make_unique<std::string>(100, 'z'));
    const pid_t child = ::fork();
    if (child == 0) ::_exit(big[12345] == static_cast<std::uint32_t>(12345 * 2654435761u) && sparse[700 * PAGE + 9] == 42 ? 0 : 16);
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) ::_exit(17);
    ::_exit(WEXITSTATUS(status));
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  std::filesystem::remove(path);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "10 set-up, 11 not copied, 12 file, 13 sparse, 14 big, 15 heap, 16-17 fork";
}

TEST(WalkthroughFind, RefusesBadUsageAndGoalsThatFitNothing) {
  struct Case {
    std::string args;
    const char* message;
  };
  const Case cases[] = {
      {"--level 1", "give either --out WALK.txt (find) or --check WALK.txt"},
      {"--out x.txt", "name the level"},
      {"--level 31 --out x.txt", "--level: bad value 31"},
      {"--level 1 --goal spring --out x.txt", "goal \"spring\": the level holds no object of class spring"},
      {"--level 1 --check /nonexistent.txt", "/nonexistent.txt"},
      {"--level-file /nonexistent.xml --out x.txt", "level file /nonexistent.xml: no such file"},
      {"--level 1 --beam 0 --out x.txt", "--beam: bad value 0"},
  };
  for (const Case& c : cases) {
    std::string out;
    EXPECT_EQ(find(c.args, &out), 2) << c.args << "\n" << out;
    EXPECT_NE(out.find(c.message), std::string::npos) << c.args << "\n" << out;
  }
}

}  // namespace
