// walkthrough_find: finds a walkthrough of a level by playing the game headless, checks one, or
// extends a hand-written start of one. See the README's Level tools section.
//   walkthrough_find --level N [--goal GOAL]... [--from START.txt] --out WALK.txt [budget]
//   walkthrough_find --level N --check WALK.txt [--goal GOAL]...
//   (--level-file LEVEL.xml [--level N] in place of --level N plays a document in slot N's place)
// Exits 0 when a walkthrough was found (or the checked one completes the level), 1 when none was
// found within the budget (or the checked one does not complete it), 2 on bad usage or input.
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <pugixml.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/GameProgram.h"
#include "app/LevelFile.h"
#include "app/WalkthroughFile.h"
#include "levels/LevelGeometry.h"
#include "levels/LevelVocabulary.h"
#include "levels/WalkthroughText.h"
#include "levels/finder/WalkthroughFinder.h"
#include "runtime/Errors.h"
#include "script/gameplay/Levels.h"
#include "script/main/StartOptions.h"
#include "tavik/platform/utils/LevelDocument.h"

namespace {

namespace fs = std::filesystem;
using walkfinder::RunState;

// The defaults in parentheses are plain text. The one for --jobs is computed in parseArgs and the
// other search limits come from SearchOptions, so a change in either place has to be repeated
// here.
constexpr const char* USAGE =
    "usage: walkthrough_find --level N [--goal GOAL]... [--from START.txt] --out WALK.txt [options]\n"
    "       walkthrough_find --level N --check WALK.txt [--goal GOAL]...\n"
    "  --level-file LEVEL.xml [--level N]  play a level document in slot N's place (slot 1 by default)\n"
    "  --goal GOAL    in order: exit, star (any star), star:3 (the third Star), id:11, key, lever:2,\n"
    "                 checkpoint:1, chest, ... (default: the stars the exit needs, then the exit);\n"
    "                 at:X,Y (world px) or at:C,R,X,Y (room C,R's px): a point the hero passes\n"
    "  --goals FILE   goals (one a line) and options (e.g. --beam 24) read from a file\n"
    "  --from FILE    extend this hand-written start of a walkthrough\n"
    "  --best FILE    when none is found, write the best try there (to look at, or to extend)\n"
    "  --max-seconds S (600)  --max-trials N (200000)  --max-ticks N (4000000)  --max-frames N (36000)\n"
    "  --beam W (6)  --max-beam W (48)  --patience STEPS (30)  --segment F (10)\n"
    "  --jobs J (half the cores, at most 8)\n"
    "  --traces (the game's traces on stderr)\n";

// The command line after parseArgs. An empty string means that the option was not given. On
// success `level` is at least 1 and exactly one of `out` and `check` is set.
struct Args {
  std::int32_t level = 0;
  std::string levelFile;
  std::vector<std::string> goals;
  std::string from, out, check, best;
  walkfinder::SearchOptions options;
  bool traces = false;
};

// Reads the whole text as a double and converts it, so "4e6" works for a tick count and "2.9"
// becomes 2 in an integer field. The test against `least` is negated so that NaN fails too. `out`
// keeps its old value on failure.
template <class T>
bool number(const char* text, T& out, double least) {
  char* end = nullptr;
  double v = std::strtod(text, &end);
  if (!end || *end || !(v >= least) || v > 1e12) return false;
  out = static_cast<T>(v);
  return true;
}

std::optional<std::string> readText(const std::string& path);

// The words of a goals file: each line a goal ("star:3") or an option with its value
// ("--beam 24"); "#" starts a comment.
std::optional<std::vector<std::string>> goalsFileWords(const std::string& path, std::string& error) {
  std::optional<std::string> text = readText(path);
  if (!text) {
    error = "goals file " + path + " cannot be read";
    return std::nullopt;
  }
  std::vector<std::string> words;
  std::istringstream lines(*text);
  for (std::string line; std::getline(lines, line);) {
    // Without a "#", find returns npos and substr keeps the whole line.
    std::istringstream in(line.substr(0, line.find('#')));
    std::vector<std::string> w{std::istream_iterator<std::string>(in), std::istream_iterator<std::string>()};
    if (w.empty()) continue;
    // Only the first word of a line gets the "--goal". "star:3 # high up" becomes --goal star:3,
    // but "star exit" becomes --goal star exit, and parseArgs then refuses "exit" as an unknown
    // option.
    if (w.front().rfind("--", 0) != 0) words.push_back("--goal");
    words.insert(words.end(), w.begin(), w.end());
  }
  return words;
}

// Works in two passes. The first puts the words of each goals file where its --goals stood, so
// goals keep their order across file and command line and a later option overrides an earlier one.
// The second reads the joined list. `error` must be empty on entry, because the end of the
// function takes any text in it as a failure.
std::optional<Args> parseArgs(int argc, char** argv, std::string& error) {
  Args a;
  // hardware_concurrency may return 0 when the count is unknown, hence the lower bound of 1. With
  // 6 cores this gives 3 jobs, with 32 it gives 8.
  a.options.jobs = std::max(1u, std::min(8u, std::thread::hardware_concurrency() / 2));
  std::vector<std::string> list;
  for (int i = 1; i < argc; ++i) {
    // Words that come from a file are not expanded again, so a --goals inside a goals file reaches
    // the second pass and is refused there as unknown.
    if (std::string(argv[i]) != "--goals" || i + 1 >= argc) {
      list.emplace_back(argv[i]);
      continue;
    }
    std::optional<std::vector<std::string>> words = goalsFileWords(argv[++i], error);
    if (!words) return std::nullopt;
    list.insert(list.end(), words->begin(), words->end());
  }
  const int count = static_cast<int>(list.size());
  for (int i = 0; i < count; ++i) {
    const std::string arg = list[static_cast<std::size_t>(i)];
    // Points into a string of `list`, which must not change during this loop.
    const char* value = i + 1 < count ? list[static_cast<std::size_t>(i) + 1].c_str() : nullptr;
    // Fetches the option's value and steps over it. It returns null at the end of the list, and
    // the && after each call then keeps `value` from being used.
    auto need = [&]() -> const char* {
      if (!value) error = arg + " needs a value";
      else ++i;
      return value;
    };
    bool ok = true;
    if (arg == "--traces") {
      a.traces = true;
    } else if (arg == "--level") {
      ok = need() && number(value, a.level, 1) && a.level <= script::Levels::TOTAL_LEVELS;
    } else if (arg == "--level-file") {
      // The comma expression makes the assignment count as true, so that `ok` depends on need()
      // alone.
      ok = need() && (a.levelFile = value, true);
    } else if (arg == "--goal") {
      ok = need() && (a.goals.push_back(value), true);
    } else if (arg == "--from") {
      ok = need() && (a.from = value, true);
    } else if (arg == "--out") {
      ok = need() && (a.out = value, true);
    } else if (arg == "--best") {
      ok = need() && (a.best = value, true);
    } else if (arg == "--check") {
      ok = need() && (a.check = value, true);
    } else if (arg == "--max-seconds") {
      ok = need() && number(value, a.options.maxSeconds, 1);
    } else if (arg == "--max-trials") {
      ok = need() && number(value, a.options.maxExpansions, 1);
    } else if (arg == "--max-ticks") {
      ok = need() && number(value, a.options.maxTicks, 1);
    } else if (arg == "--max-frames") {
      ok = need() && number(value, a.options.maxFrames, 1);
    } else if (arg == "--beam") {
      ok = need() && number(value, a.options.beam, 1) && a.options.beam <= 64;
    } else if (arg == "--max-beam") {
      ok = need() && number(value, a.options.maxBeam, 1) && a.options.maxBeam <= 64;
    } else if (arg == "--patience") {
      ok = need() && number(value, a.options.patience, 1);
    } else if (arg == "--segment") {
      ok = need() && number(value, a.options.segment, 2) && a.options.segment <= 120;
    } else if (arg == "--jobs") {
      ok = need() && number(value, a.options.jobs, 1) && a.options.jobs <= 64;
    } else {
      error = "unknown option " + arg;
      return std::nullopt;
    }
    if (!ok) {
      // need() has already set the message for a missing value, which is kept; a value out of
      // range gets its message here.
      if (error.empty()) error = arg + ": " + (value ? std::string("bad value ") + value : "no value");
      return std::nullopt;
    }
  }
  // The comparison of the two empty() results refuses both cases at once: --out together with
  // --check, and neither of them.
  if (a.level == 0 && a.levelFile.empty()) error = "name the level: --level N or --level-file LEVEL.xml";
  else if (a.check.empty() == a.out.empty()) error = "give either --out WALK.txt (find) or --check WALK.txt";
  else if (!a.check.empty() && !a.from.empty()) error = "--from extends a walkthrough in a search (--out), not a check";
  if (!error.empty()) return std::nullopt;
  if (a.level == 0) a.level = 1;
  return a;
}

// Returns nullopt when the file cannot be opened. An empty file gives an empty string: inserting
// nothing sets the fail bit of `text` only, and str() still works.
std::optional<std::string> readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A volatile sig_atomic_t is a type that a signal handler may write portably, and the handler does
// nothing beyond that. The search receives its address as options.stop.
volatile std::sig_atomic_t interrupted = 0;
extern "C" void onInterrupt(int) { interrupted = 1; }

// The folder of this run's stores (the user's data is never touched), removed at the end: in
// memory where the system offers it (the game's processes write their stores often), else in
// the temporary folder.
struct ScratchFolder {
  // Empty when the folder could not be made; main tests this before it uses the folder.
  fs::path path;
  ScratchFolder() {
    std::error_code ec;
    // A TMPDIR set by the user takes precedence over /dev/shm.
    fs::path base =
        !std::getenv("TMPDIR") && ::access("/dev/shm", W_OK) == 0 ? fs::path("/dev/shm") : fs::temp_directory_path(ec);
    std::string pattern = (base / "walkthrough_find.XXXXXX").string();
    // mkdtemp writes the final name over the X's in place, so it needs the string's own writable
    // buffer.
    if (::mkdtemp(pattern.data())) path = pattern;
  }
  ~ScratchFolder() {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    if (!path.empty()) fs::remove_all(path, ec);
  }
  // A fresh store folder for the processes started from now on.
  void useStores(const std::string& name) const {
    std::error_code ec;
    // The variable set after this belongs to this process and is inherited by those started later,
    // so the call has to come before the search or replay it is meant for.
    fs::create_directories(path / name, ec);
    ::setenv("ROLLQUEST_DATA_DIR", (path / name).c_str(), 1);
  }
};

// Fills a StartOptions with just the level and the result, so that the report comes from the same
// function of the app and only the goal count is added here.
void printReplay(const walkfinder::Replay& replay, const walkfinder::GoalSet& goals, std::int32_t level) {
  script::StartOptions start;
  start.level = level;
  start.result = replay.state.result;
  std::fputs(app::walkthroughRunReport(start, "walkthrough_find").c_str(), stdout);
  std::printf("walkthrough_find: goals taken %zu of %zu (%s)\n", replay.goalsTaken, goals.goals.size(),
              walkfinder::describeGoals(goals).c_str());
}

// Formats 125 as "2:05". Minutes are not carried into hours: 3700 is "61:40".
std::string minutes(std::uint32_t seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%u:%02u", seconds / 60, seconds % 60);
  return text;
}

}  // namespace

// Settles the level and the goals before a game process starts, then takes one of two ways. A
// check replays the given file and reports. A search writes its result to the scratch folder,
// replays that text, and copies it to --out only when the replay holds.
int main(int argc, char** argv) {
  std::string error;
  std::optional<Args> args = parseArgs(argc, argv, error);
  if (!args) {
    std::fprintf(stderr, "walkthrough_find: %s\n%s", error.c_str(), USAGE);
    return 2;
  }
  // The level, checked as the program checks a --level-file.
  walkfinder::LevelToPlay level;
  level.level = args->level;
  std::string levelName = "Level " + std::to_string(args->level);
  if (!args->levelFile.empty()) {
    app::LevelFile file;
    if (!app::readLevelFile(args->levelFile, args->level, file, error)) {
      std::fprintf(stderr, "walkthrough_find: %s\n", error.c_str());
      return 2;
    }
    level.document = std::move(file.text);
    level.fromFile = true;
    levelName = fs::path(args->levelFile).filename().string();
  } else {
    level.document = std::string(script::Levels::getText(args->level));
  }
  walkfinder::GoalSet goals;
  // Declared outside the try block because the navigation fields below need both the terrain and
  // the document. It is optional since it can be built only once the document is read.
  std::optional<leveltools::LevelTerrain> terrain;
  tavik::LevelDocument document;
  try {
    tavik::LevelDocumentReader reader(levelName, leveltools::ROOM_COLS, leveltools::ROOM_ROWS);
    pugi::xml_document xml;
    reader.parse(xml, level.document);
    document = reader.read(xml);
    terrain.emplace(document);
    // GoalError derives from runtime::Error, so a goal that does not fit the level ends below with
    // its message and exit code 2.
    goals = walkfinder::resolveGoals(document, args->goals);
  } catch (const runtime::Error& e) {
    std::fprintf(stderr, "walkthrough_find: %s\n", e.what());
    return 2;
  }
  if (!goals.warning.empty()) std::printf("walkthrough_find: warning: %s\n", goals.warning.c_str());

  ScratchFolder scratch;
  if (scratch.path.empty()) {
    std::fprintf(stderr, "walkthrough_find: no temporary folder for the game's stores\n");
    return 2;
  }
  // The game's operations SDK reports to a closed loopback port: nothing leaves the machine.
  ::setenv("ROLLQUEST_SDK_URL", "http://127.0.0.1:9/", 1);
  ::unsetenv("ROLLQUEST_SHELL_CONFIG_URL");

  if (!args->check.empty()) {
    try {
      // Checked before the replay starts, so that an unusable file exits with 2, while a replay
      // process that is lost exits with 1.
      app::WalkthroughFile::check(args->check);
    } catch (const runtime::Error& e) {
      std::fprintf(stderr, "walkthrough_find: %s\n", e.what());
      return 2;
    }
    scratch.useStores("replay");
    walkfinder::Replay replay = walkfinder::replayWalkthrough(level, args->check, goals, args->traces);
    if (!replay.ran) {
      std::fprintf(stderr, "walkthrough_find: %s\n", replay.error.c_str());
      return 1;
    }
    printReplay(replay, goals, args->level);
    // Completion alone decides a check. Goals left out appear in the printed count but do not
    // change the exit code.
    return replay.state.status == RunState::Completed ? 0 : 1;
  }

  walkfinder::FindRequest request;
  request.level = level;
  request.goals = goals;
  // Built in the order of goals.objects, so that a goal's object index also selects its field.
  // Each field leads to tx, ty, where the hero's centre has to go, and not to the object's own
  // centre.
  for (const walkfinder::GoalObject& o : goals.objects)
    request.fields.emplace_back(*terrain, document.cols, document.rows, o.tx, o.ty);
  request.options = args->options;
  request.options.stop = &interrupted;
  // Installed after the check branch has returned, so a check keeps the default handling of both
  // signals.
  std::signal(SIGINT, onInterrupt);
  std::signal(SIGTERM, onInterrupt);
  request.traces = args->traces;
  request.progress = [](const std::string& line) {
    std::printf("walkthrough_find: %s\n", line.c_str());
    // Output to a pipe or file is buffered in blocks; without the flush the progress would show up
    // late.
    std::fflush(stdout);
  };
  std::string start;
  if (!args->from.empty()) {
    std::optional<std::string> text = readText(args->from);
    if (!text) {
      std::fprintf(stderr, "walkthrough_find: %s cannot be read\n", args->from.c_str());
      return 2;
    }
    try {
      // One entry per frame, so prefix.size() is also the first frame that the search may fill; it
      // serves as that below.
      request.prefix = leveltools::heldKeys(leveltools::parseWalkthrough(*text, args->from));
    } catch (const runtime::Error& e) {
      std::fprintf(stderr, "walkthrough_find: %s\n", e.what());
      return 2;
    }
    // The given text is kept as written, comments included, and not rebuilt from its keys. Its end
    // line has to go because the found frames follow and a new end line closes the whole.
    start = leveltools::withoutEndLine(*text);
  }
  std::printf("walkthrough_find: %s, goals: %s\n", levelName.c_str(), walkfinder::describeGoals(goals).c_str());
  std::fflush(stdout);
  scratch.useStores("search");
  walkfinder::Found found = walkfinder::findWalkthrough(request);
  if (!found.found) {
    std::printf("walkthrough_find: %s\n", found.why.c_str());
    if (!args->best.empty()) {
      // The best try, to be looked at or extended with --from.
      std::ofstream o(args->best, std::ios::binary | std::ios::trunc);
      // `keys` includes the prefix, so ranges are written only from the prefix's length on. With a
      // start of 300 frames and 450 in all, the new lines begin at frame 300 and the last one
      // reads "450 end".
      o << start << "# " << levelName
        << ": the best try of walkthrough_find (goals: " << walkfinder::describeGoals(goals) << "), not completed.\n"
        << leveltools::writeHeldKeys(found.keys, static_cast<std::uint32_t>(request.prefix.size())) << found.keys.size()
        << " end\n";
      if (o)
        std::printf("walkthrough_find: wrote the best try to %s (%zu frames)\n", args->best.c_str(), found.keys.size());
    }
    // The exit code is 1 whether or not a best try was written, since it tells only that no
    // walkthrough was found.
    return 1;
  }
  const std::uint32_t from = static_cast<std::uint32_t>(request.prefix.size());
  const script::StartOptions::Result& r = found.state.result;
  std::string text = start;
  text += "# " + levelName + (start.empty() ? "" : ", from frame " + std::to_string(from)) +
          ": found by walkthrough_find (goals: " + walkfinder::describeGoals(goals) + ").\n";
  text += "# Completed in " + minutes(r.timeElapsed) + ", stars taken " + std::to_string(r.starsCollected) + " of " +
          std::to_string(r.starsTotal) + (r.treasure ? ", treasure taken" : "") + ".\n";
  text += leveltools::writeHeldKeys(found.keys, from);
  text += std::to_string(found.keys.size()) + " end\n";

  // The walkthrough as written, replayed from the start in a fresh process.
  const fs::path written = scratch.path / "walkthrough.txt";
  {
    // The inner block closes the stream, which puts the whole text on disk before the replay's
    // process opens the file.
    std::ofstream o(written, std::ios::binary);
    o << text;
  }
  // A folder apart from the search's, so that nothing the search's processes stored can influence
  // the replay.
  scratch.useStores("replay");
  walkfinder::Replay replay = walkfinder::replayWalkthrough(level, written.string(), goals, args->traces);
  // Stricter than --check: the goals must all be taken as well. Replaying the written text, and
  // not the keys in memory, also tests that it reads back as the same walkthrough. On failure
  // --out is left untouched.
  if (!replay.ran || replay.state.status != RunState::Completed || replay.goalsTaken < goals.goals.size()) {
    std::printf("walkthrough_find: the walkthrough found does not replay to the goals: %s\n",
                replay.ran ? "the replay ended otherwise" : replay.error.c_str());
    if (replay.ran) printReplay(replay, goals, args->level);
    return 1;
  }
  std::ofstream o(args->out, std::ios::binary | std::ios::trunc);
  o << text;
  // Closed before the test because buffered text may fail to reach the disk only at this point.
  o.close();
  if (!o) {
    std::fprintf(stderr, "walkthrough_find: %s cannot be written\n", args->out.c_str());
    return 1;
  }
  std::printf("walkthrough_find: wrote %s: %zu frames, found in %.1f s (%llu trials, %llu ticks)\n", args->out.c_str(),
              found.keys.size(), found.seconds, static_cast<unsigned long long>(found.trials),
              static_cast<unsigned long long>(found.ticks));
  printReplay(replay, goals, args->level);
  // Reaching the goals is not enough: equal hashes show that search and replay ended in the same
  // state. At this point --out has been written and stays, and only the message and the exit code
  // tell of the difference.
  if (replay.state.result.stateHash != found.state.result.stateHash) {
    std::printf(
        "walkthrough_find: the replay's final state differs from the search's (%016llx): the search and the "
        "replay played apart\n",
        static_cast<unsigned long long>(found.state.result.stateHash));
    return 1;
  }
  return 0;
}
