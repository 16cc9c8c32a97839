// Level 1 played by its held walkthrough through the whole game (start-up, level flow, the level
// from its start to the exit), headless on the virtual clock as `rollquest --headless` runs it:
//   sim_s        simulated seconds of play: the frames from the level's start to its end / 60;
//   wall_ms      wall time of those frames;
//   speed        sim_s per wall second. Targets: at least 200 without rendering, 40 with;
//   cpu_speed    sim_s per second of this thread's CPU time: the same figure where the machine
//                is shared and the wall clock counts other programs' turns;
//   completed    1 when the walkthrough took the level (all five stars and the chest: stars 5,
//                treasure 1).
// BM_LevelOneNoRender runs the frames only; BM_LevelOneRender also composites every frame into
// the stage's picture, as a window would show it. The start-up (art rasterised) is not timed, and
// under `valgrind --tool=callgrind --instr-atstart=no` not instrumented.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "common/CallgrindSpan.h"
#include "common/ThreadCpu.h"
#include "runtime/Application.h"
#include "runtime/AssetPaths.h"
#include "runtime/Clock.h"
#include "runtime/FrameLoop.h"
#include "runtime/Log.h"
#include "runtime/ProcessState.h"
#include "runtime/Stage.h"
#include "runtime/VectorClip.h"
#include "script/gameplay/Game.h"
#include "script/gameplay/GameManager.h"
#include "script/gameplay/Walkthrough.h"
#include "script/main/DovraPreloader.h"
#include "script/main/GameClasses.h"
#include "script/main/GameRoot.h"
#include "script/main/StartOptions.h"

namespace {

struct Run {
  double simSeconds = 0;
  double wallMs = 0;
  double cpuMs = 0;
  bool completed = false;
  std::uint32_t stars = 0;
  bool treasure = false;
};

Run playLevelOne(bool render) {
  runtime::ProcessState::resetAll();
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  script::GameClasses::install();
  runtime::AssetPaths::setRootForTests(RQ_SOURCE_DIR "/assets");
  runtime::setTraceSink([](std::string_view) {});
  runtime::VectorClip::installClassResolver();

  script::StartOptions start;
  start.level = 1;
  start.walkthrough = std::string(script::Walkthrough::getLevel(1));
  script::GameManager::startOptions = &start;
  auto stage = std::make_shared<runtime::Stage>();
  auto preloader = std::make_shared<script::DovraPreloader>();
  stage->addChild(preloader);

  runtime::Clock::useVirtualTime();
  int frame = 0;
  auto step = [&] {
    runtime::Clock::setVirtualMillis(frame * 1000.0 / 60.0);
    runtime::FrameLoop::runFrame(*stage);
    ++frame;
  };
  auto game = [&]() -> script::Game* {
    if (preloader->numChildren() == 0) return nullptr;
    auto* root = dynamic_cast<script::GameRoot*>(preloader->getChildAt(0).get());
    return root && root->gameManager() ? root->gameManager()->game : nullptr;
  };
  // Start-up, the fade into the level: not timed.
  for (int i = 0; i < 20000 && !(game() && game()->levelOpen()); ++i) step();
  Run run;
  if (!game()) return run;
  const int first = frame;
  const auto t0 = std::chrono::steady_clock::now();
  const double c0 = threadCpuMs();
  CALLGRIND_START_INSTRUMENTATION;
  for (int i = 0; i < 60 * 60 && !start.result.decided; ++i) {
    step();
    if (render) stage->render();
  }
  CALLGRIND_STOP_INSTRUMENTATION;
  run.cpuMs = threadCpuMs() - c0;
  const auto t1 = std::chrono::steady_clock::now();
  run.simSeconds = (frame - first) / 60.0;
  run.wallMs = std::chrono::duration<double, std::milli>(t1 - t0).count();
  run.completed = start.result.completed;
  run.stars = start.result.starsCollected;
  run.treasure = start.result.treasure;
  stage->removeChildren();
  preloader.reset();
  script::GameManager::startOptions = nullptr;
  return run;
}

void report(benchmark::State& state, bool render) {
  Run run;
  for (auto _ : state) run = playLevelOne(render);
  state.counters["sim_s"] = run.simSeconds;
  state.counters["wall_ms"] = run.wallMs;
  state.counters["speed"] = run.wallMs > 0 ? run.simSeconds / (run.wallMs / 1000) : 0;
  state.counters["cpu_speed"] = run.cpuMs > 0 ? run.simSeconds / (run.cpuMs / 1000) : 0;
  state.counters["completed"] = run.completed ? 1 : 0;
  state.counters["stars"] = run.stars;
  state.counters["treasure"] = run.treasure ? 1 : 0;
}

void BM_LevelOneNoRender(benchmark::State& state) { report(state, false); }
void BM_LevelOneRender(benchmark::State& state) { report(state, true); }
BENCHMARK(BM_LevelOneNoRender)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelOneRender)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
