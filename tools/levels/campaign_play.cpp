// campaign_play: the whole campaign played headless from an empty save, as a player moves through
// it: level 1 opens at start-up (as `rollquest --level 1`), and every later level is opened by the
// game's own level flow, with Space on the level-complete window of the one before. Each level is
// played with its text walkthrough walkthroughs/Level_N.txt, handed to the controller at the middle
// of the fade that opens the level, before its first tick (where the program hands over a
// --walkthrough). Prints the simulated time of each level and of the whole run; exits 0 only when
// every level was completed and the save holds all of them solved with the game over the last
// level, 1 otherwise (naming the level and what went wrong), 2 on bad usage.
//
//   campaign_play --walkthroughs walkthroughs [--first N] [--last N]
//
// --first and --last play a part of the campaign (for authors: the levels before the first are
// simply not played, the save starts empty all the same).
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/GameProgram.h"
#include "app/WalkthroughFile.h"
#include "levels/WalkthroughText.h"
#include "runtime/Application.h"
#include "runtime/DisplayObjectContainer.h"
#include "runtime/Errors.h"
#include "runtime/HeadlessHost.h"
#include "runtime/KeyboardEvent.h"
#include "runtime/Log.h"
#include "runtime/Stage.h"
#include "script/controls/GameController.h"
#include "script/gameplay/Game.h"
#include "script/gameplay/GameManager.h"
#include "script/main/GameRoot.h"
#include "script/main/StartOptions.h"
#include "script/menu/ScreenManager.h"
#include "tavik/platform/progress/TK_GameProgress.h"
#include "tavik/platform/progress/TK_GameScore.h"

namespace fs = std::filesystem;

namespace {

constexpr int FRAME_RATE = 60;
// Host frames a level may take beyond its walkthrough: the fades, the completion delay and the
// window's show, with room to spare.
constexpr std::uint32_t SLACK_FRAMES = 1200;
// Host frames from start-up to the first level's start, and from the last window to the menus.
constexpr std::uint32_t FLOW_FRAMES = 1200;

const char* const USAGE = "usage: campaign_play --walkthroughs FOLDER [--first N] [--last N]\n";

struct LevelRun {
  std::uint32_t frames = 0;  // host frames from the level's start to its complete window
  std::uint32_t timeElapsed = 0, starsCollected = 0, starsTotal = 0;
  std::uint32_t deaths = 0;
  bool treasure = false;
};

// The stores of the run in a folder of their own, empty at the start and removed at the end.
struct EmptySave {
  fs::path path;
  EmptySave() {
    std::error_code ec;
    std::string pattern = (fs::temp_directory_path(ec) / "campaign_play.XXXXXX").string();
    if (::mkdtemp(pattern.data())) path = pattern;
  }
  ~EmptySave() {
    std::error_code ec;
    if (!path.empty()) fs::remove_all(path, ec);
  }
};

script::GameRoot* findRoot(const runtime::DisplayObject* object) {
  auto* container = dynamic_cast<const runtime::DisplayObjectContainer*>(object);
  if (!container) return nullptr;
  for (int i = 0; i < container->numChildren(); ++i) {
    runtime::DisplayObject* child = container->getChildAt(i).get();
    if (auto* root = dynamic_cast<script::GameRoot*>(child)) return root;
    if (script::GameRoot* root = findRoot(child)) return root;
  }
  return nullptr;
}

// The game driven through its flow: walkthroughs handed over as levels open, Space pressed on the
// complete window.
class Campaign {
 public:
  // One recording per level from level `first` on, with its length in frames.
  Campaign(std::uint32_t first, std::vector<std::string> recordings, std::vector<std::uint32_t> lengths)
      : first_(first), last_(first + static_cast<std::uint32_t>(recordings.size()) - 1),
        recordings_(std::move(recordings)), lengths_(std::move(lengths)), started_(first) {
    start_.level = static_cast<std::int32_t>(first);
    start_.walkthrough = recordings_[0];
    program_ = std::make_unique<app::GameProgram>(start_, true);
    program_->startShell("");
    host_ = std::make_unique<runtime::HeadlessHost>(program_->stage());
  }
  ~Campaign() {
    host_.reset();
    if (program_) program_->end();
    program_.reset();
  }

  // Plays every level; false with `error` naming the level where the flow or its walkthrough failed.
  bool play(std::vector<LevelRun>& runs, std::string& error) {
    if (!runUntil([&] { return manager() && game()->levelOpen(); }, FLOW_FRAMES)) {
      error = "level " + std::to_string(first_) + " did not open at start-up";
      return false;
    }
    manager()->screenManager->onMiddleFade().add(runtime::delegate<&Campaign::middle>(this));
    for (std::uint32_t n = first_; n <= last_; ++n) {
      LevelRun run;
      const std::uint32_t budget = lengths_[n - first_] + SLACK_FRAMES;
      const std::uint32_t first = frames_;
      const bool complete = runUntil([&] { return windowIs("complete") || windowIs("gameOver"); }, budget);
      run.frames = frames_ - first;
      script::Game* g = game();
      run.deaths = deaths_;
      if (!complete || windowIs("gameOver") || manager()->levelNumber != n || !g->levelCompleted()) {
        error = "level " + std::to_string(n) + ": its walkthrough does not complete the level from the flow (" +
                (windowIs("gameOver") ? "game over" : "not completed within " + std::to_string(budget) + " frames") +
                ", hero deaths " + std::to_string(deaths_) + ")";
        return false;
      }
      run.timeElapsed = g->timeElapsed;
      run.starsCollected = g->starsCollected;
      run.starsTotal = g->starsTotal;
      run.treasure = g->baysCollected;
      runs.push_back(run);
      deaths_ = 0;
      // A part of the campaign (--last) stops at its last complete window: the flow would go on
      // to the next level.
      if (n == last_ && last_ < 30) break;
      // Space on the complete window, as a player moves on, until the flow leaves the level.
      const std::uint32_t next = n + 1;
      const bool moved = runUntil(
          [&] {
            if (windowIs("complete")) pressSpace();
            return next <= last_ ? manager()->levelNumber == next && game()->levelOpen() && started_ == next
                                  : screenIs("Levels") && !game()->levelOpen();
          },
          FLOW_FRAMES);
      if (!moved) {
        error = "level " + std::to_string(n) + ": Space on the complete window did not lead to " +
                (next <= last_ ? "level " + std::to_string(next) : std::string("the levels screen"));
        return false;
      }
    }
    return true;
  }

  std::uint32_t frames() const { return frames_; }
  script::GameManager* manager() const {
    script::GameRoot* root = findRoot(&program_->stage());
    return root ? root->gameManager() : nullptr;
  }

 private:
  script::Game* game() const { return manager()->game; }
  bool windowIs(const char* name) const {
    auto* w = manager()->screenManager->currentWindow();
    return w && w->name() == name;
  }
  bool screenIs(const char* name) const {
    auto* s = manager()->screenManager->currentScreen();
    return s && s->name() == name && !manager()->screenManager->currentFader();
  }
  void pressSpace() {
    program_->stage().dispatchEvent(runtime::KeyboardEvent(runtime::KeyboardEvent::KEY_DOWN, 32, 32));
    program_->stage().dispatchEvent(runtime::KeyboardEvent(runtime::KeyboardEvent::KEY_UP, 32, 32));
  }
  template <typename Done>
  bool runUntil(Done done, std::uint32_t maxFrames) {
    std::string error;
    for (std::uint32_t i = 0; i <= maxFrames; ++i) {
      if (manager() && done()) return true;
      if (runtime::Application::instance().quitRequested()) return false;
      script::Game* g = manager() ? game() : nullptr;
      const bool wasDown = g && g->heroDown();
      host_->run(1, "", error);
      ++frames_;
      if (!wasDown && g && g->heroDown()) ++deaths_;
    }
    return false;
  }
  // After the level-start step of a fade's middle (the newer one-shot step runs first): the level
  // just opened takes its walkthrough before its first tick. Respawns and restarts keep theirs.
  void middle(const tavik::FaderRecord&) {
    script::GameManager* m = manager();
    if (!m || !m->game->levelOpen() || m->levelNumber <= started_ || m->levelNumber > last_) return;
    started_ = m->levelNumber;
    m->controller()->initSimulator(recordings_[started_ - first_]);
  }

  std::uint32_t first_, last_;
  std::vector<std::string> recordings_;
  std::vector<std::uint32_t> lengths_;
  std::uint32_t started_;
  script::StartOptions start_;
  std::unique_ptr<app::GameProgram> program_;
  std::unique_ptr<runtime::HeadlessHost> host_;
  std::uint32_t frames_ = 0;
  std::uint32_t deaths_ = 0;
};

std::string clock(double seconds) {
  char text[32];
  const auto whole = static_cast<unsigned>(seconds);
  std::snprintf(text, sizeof text, "%u:%02u", whole / 60, whole % 60);
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  fs::path folder;
  std::uint32_t first = 1, last = 30;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--walkthroughs" && i + 1 < argc) {
      folder = argv[++i];
    } else if ((arg == "--first" || arg == "--last") && i + 1 < argc) {
      char* end = nullptr;
      long n = std::strtol(argv[++i], &end, 10);
      if (!end || *end || n < 1 || n > 30) {
        std::fprintf(stderr, "campaign_play: %s takes a level from 1 to 30\n%s", arg.c_str(), USAGE);
        return 2;
      }
      (arg == "--first" ? first : last) = static_cast<std::uint32_t>(n);
    } else {
      std::fprintf(stderr, "campaign_play: unknown argument %s\n%s", arg.c_str(), USAGE);
      return 2;
    }
  }
  if (first > last) {
    std::fprintf(stderr, "campaign_play: --first %u comes after --last %u\n%s", first, last, USAGE);
    return 2;
  }
  if (folder.empty()) {
    std::fprintf(stderr, "%s", USAGE);
    return 2;
  }

  // Every level's walkthrough, read and checked as the program reads a --walkthrough.
  std::vector<std::string> recordings;
  std::vector<std::uint32_t> lengths;
  std::string missing;
  for (std::uint32_t n = first; n <= last; ++n) {
    fs::path path = folder / ("Level_" + std::to_string(n) + ".txt");
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
      missing += (missing.empty() ? "" : ", ") + std::to_string(n);
      continue;
    }
    try {
      recordings.push_back(app::WalkthroughFile::read(path));
      std::ifstream in(path, std::ios::binary);
      const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
      lengths.push_back(leveltools::parseWalkthrough(text, path.string()).frames);
    } catch (const runtime::Error& e) {
      std::fprintf(stderr, "campaign_play: %s\n", e.what());
      return 2;
    }
  }
  if (!missing.empty()) {
    std::printf("campaign_play: no walkthrough in %s for level(s) %s: the campaign cannot be played\n",
                folder.string().c_str(), missing.c_str());
    return 1;
  }

  EmptySave save;
  if (save.path.empty()) {
    std::fprintf(stderr, "campaign_play: no temporary folder for the save\n");
    return 2;
  }
  ::setenv("ROLLQUEST_DATA_DIR", save.path.c_str(), 1);
  ::setenv("ROLLQUEST_SDK_URL", "http://127.0.0.1:9/", 1);
  ::unsetenv("ROLLQUEST_SHELL_CONFIG_URL");
  runtime::setTraceSink([](std::string_view) {});

  std::vector<LevelRun> runs;
  std::string error;
  std::uint32_t solved = 0, totalFrames = 0;
  bool played = false;
  {
    Campaign campaign(first, std::move(recordings), std::move(lengths));
    played = campaign.play(runs, error);
    totalFrames = campaign.frames();
    if (script::GameManager* m = campaign.manager(); m && m->gameScore) solved = m->gameScore->solvedLevels();
  }
  double levelSeconds = 0;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    const LevelRun& r = runs[i];
    const double seconds = static_cast<double>(r.frames) / FRAME_RATE;
    levelSeconds += seconds;
    std::printf("campaign_play: level %zu completed: %s simulated (%u frames), level time %s, stars taken %u of %u%s%s\n",
                first + i, clock(seconds).c_str(), r.frames, clock(r.timeElapsed).c_str(), r.starsCollected, r.starsTotal,
                r.treasure ? ", treasure taken" : "", r.deaths ? (", hero deaths " + std::to_string(r.deaths)).c_str() : "");
  }
  const std::uint32_t levels = last - first + 1;
  std::printf("campaign_play: %zu of %u levels completed in %s simulated (levels %s, %u frames in all)\n", runs.size(),
              levels, clock(static_cast<double>(totalFrames) / FRAME_RATE).c_str(), clock(levelSeconds).c_str(),
              totalFrames);
  if (!played) {
    std::printf("campaign_play: FAILED at %s\n", error.c_str());
    return 1;
  }

  // The save as the next start finds it: read back from the slot's file.
  tavik::TK_GameProgress progress(30, 1, false);
  std::shared_ptr<tavik::TK_GameScore> stored = progress.loadGame(script::GameManager::SAVEGAME_SLOT);
  const std::uint32_t storedSolved = stored ? stored->solvedLevels() : 0;
  std::printf("campaign_play: the save holds %u solved level(s) (%u in the running game)\n", storedSolved, solved);
  if (storedSolved != levels || solved != levels) {
    std::printf("campaign_play: FAILED: the save holds %u solved levels, not %u\n", storedSolved, levels);
    return 1;
  }
  if (last == 30) std::printf("campaign_play: the game is complete: the flow went to the levels screen after level 30\n");
  return 0;
}
