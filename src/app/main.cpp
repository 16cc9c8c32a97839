// rollquest: the game's executable. Picks the window or the headless host from the command line and
// starts the phone shell (MainBuild), which hosts the game movie, or a development test scene.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "app/LevelFile.h"
#include "app/ShellStart.h"
#include "app/TestScene.h"
#include "app/WalkthroughFile.h"
#include "runtime/Application.h"
#include "runtime/DesktopHost.h"
#include "runtime/Errors.h"
#include "runtime/HeadlessHost.h"
#include "runtime/HostOptions.h"
#include "runtime/Log.h"
#include "runtime/Stage.h"
#include "script/gameplay/GameManager.h"
#include "script/main/StartOptions.h"

namespace {

// Frames a headless walkthrough run may take when --frames is not given: an hour of play.
constexpr int kWalkthroughFrames = 60 * 60 * 60;

bool framesGiven(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (argv[i] && std::strcmp(argv[i], "--frames") == 0) return true;
  return false;
}

// The outcome of a headless walkthrough run, on stdout; the run's exit status.
int reportWalkthroughRun(const script::StartOptions& start) {
  const script::StartOptions::Result& r = start.result;
  if (!r.completed) {
    std::printf("rollquest: level %d not completed\n", start.level);
    if (r.decided) std::printf("rollquest: final state %016llx\n", static_cast<unsigned long long>(r.stateHash));
    return 1;
  }
  std::printf("rollquest: level %d completed in %u:%02u (%u s), stars taken %u of %u, stars earned %d%s\n", r.level,
              r.timeElapsed / 60, r.timeElapsed % 60, r.timeElapsed, r.starsCollected, r.starsTotal, r.stars,
              r.treasure ? ", treasure taken" : "");
  std::printf("rollquest: final state %016llx\n", static_cast<unsigned long long>(r.stateHash));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  auto options = runtime::HostOptions::parse(argc, argv, error);
  if (!options) {
    std::fprintf(stderr, "rollquest: %s\n%s", error.c_str(), runtime::HostOptions::usage());
    return 2;
  }
  // What the level flow is asked for beyond the plain start. Documents named on the command
  // line are checked before anything starts: a refusal is status 2.
  script::StartOptions start;
  start.level = options->level;
  try {
    if (!options->walkthrough.empty()) start.walkthrough = app::WalkthroughFile::read(options->walkthrough);
    if (!options->scene.empty()) app::TestScene::read(options->scene);
  } catch (const runtime::Error& e) {
    std::fprintf(stderr, "rollquest: %s\n", e.what());
    return 2;
  }
  app::LevelFile levelFile;
  if (!options->levelFile.empty()) {
    if (!app::readLevelFile(options->levelFile, options->level > 0 ? options->level : 1, levelFile, error)) {
      std::fprintf(stderr, "rollquest: %s\n", error.c_str());
      return 2;
    }
    start.levelDocuments[levelFile.slot] = levelFile.text;
  }
  const bool walkthroughRun = options->headless && options->level > 0 && !start.walkthrough.empty();
  start.quitWhenDecided = walkthroughRun;
  if (walkthroughRun && !framesGiven(argc, argv)) options->frames = kWalkthroughFrames;
  script::GameManager::startOptions = &start;
  const bool shell = options->scene.empty();
  auto stage = app::ShellStart::makeStage(shell, options->gpu);
  std::unique_ptr<app::TestScene> scene;
  try {
    if (!shell) {
      scene = std::make_unique<app::TestScene>(*stage, options->scene);
    } else {
      app::ShellStart::startShell(stage, options->emulateOs);
    }
  } catch (const runtime::Error& e) {
    std::fprintf(stderr, "rollquest: %s\n", e.what());
    return 1;
  }

  bool ok = false;
  bool ran = false;
  if (!options->headless) {
    runtime::DesktopHost desktop(*stage);
    if (desktop.open(error)) {
      ok = desktop.run(options->frames, options->screenshot, error);
      ran = true;
    } else {
      runtime::trace("rollquest: " + error + "; running without a window");
    }
  }
  if (!ran) {
    runtime::HeadlessHost headless(*stage);
    ok = headless.run(options->frames > 0 ? options->frames : 1, options->screenshot, error);
  }
  // Every way a run ends (a quit, a closed window, the frame limit) goes through the one quit, so
  // the game saves and the SDK records its session end; a quit already made does nothing again.
  runtime::Application::instance().quit();
  scene.reset();
  app::ShellStart::stop(*stage);
  script::GameManager::startOptions = nullptr;
  if (!ok) {
    std::fprintf(stderr, "rollquest: %s\n", error.c_str());
    return 1;
  }
  return walkthroughRun ? reportWalkthroughRun(start) : 0;
}
