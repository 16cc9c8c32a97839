// rollquest: the game's executable. Picks the window or the headless host from the command line and
// starts the phone shell (MainBuild), which hosts the game movie, or a development test scene.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "app/GameProgram.h"
#include "app/LevelFile.h"
#include "app/TestScene.h"
#include "app/WalkthroughFile.h"
#include "runtime/Application.h"
#include "runtime/DesktopHost.h"
#include "runtime/Errors.h"
#include "runtime/HeadlessHost.h"
#include "runtime/HostOptions.h"
#include "runtime/Log.h"
#include "runtime/gpu/GpuStage.h"
#include "script/main/StartOptions.h"
#include "tavik/platform/display/views/TK_View.h"

namespace {

bool framesGiven(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (argv[i] && std::strcmp(argv[i], "--frames") == 0) return true;
  return false;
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
  if (walkthroughRun && !framesGiven(argc, argv)) options->frames = app::kWalkthroughFrames;
  const bool shell = options->scene.empty();
  app::GameProgram program(start, shell);
  // The GPU display layer, when asked for, is chosen before the first view is made and drawn
  // beneath the display list in the same window (the shell and its buttons stay on top).
  if (options->gpu) {
    tavik::TK_View::gpuMode = true;
    runtime::GpuStage::start(program.stage());
  }
  std::unique_ptr<app::TestScene> scene;
  try {
    if (!shell) {
      scene = std::make_unique<app::TestScene>(program.stage(), options->scene);
    } else {
      program.startShell(options->emulateOs);
    }
  } catch (const runtime::Error& e) {
    std::fprintf(stderr, "rollquest: %s\n", e.what());
    return 1;
  }

  bool ok = false;
  bool ran = false;
  if (!options->headless) {
    runtime::DesktopHost desktop(program.stage());
    if (desktop.open(error)) {
      ok = desktop.run(options->frames, options->screenshot, error);
      ran = true;
    } else {
      runtime::trace("rollquest: " + error + "; running without a window");
    }
  }
  if (!ran) {
    runtime::HeadlessHost headless(program.stage());
    ok = headless.run(options->frames > 0 ? options->frames : 1, options->screenshot, error);
  }
  // Every way a run ends (a quit, a closed window, the frame limit) goes through the one quit, so
  // the game saves and the SDK records its session end; a quit already made does nothing again.
  runtime::Application::instance().quit();
  scene.reset();
  program.end();
  if (!ok) {
    std::fprintf(stderr, "rollquest: %s\n", error.c_str());
    return 1;
  }
  if (!walkthroughRun) return 0;
  std::fputs(app::walkthroughRunReport(start, "rollquest").c_str(), stdout);
  return start.result.completed ? 0 : 1;
}
