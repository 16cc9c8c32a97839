// The frame a player sees: level 1 played by its held walkthrough through the whole program as
// `rollquest` runs it in a window (the phone shell on a 936 x 525 stage, its mask and stretch, the
// HUD and the touch buttons, the operations SDK talking to a loopback server, the stores on disk),
// each frame presented to an SDL window. Frames run back to back on the real clock, as the window
// host runs them but for the pacing; the level's play counts frames, so it is the same on every
// run. SDL_VIDEODRIVER picks the video driver; unset, the display list runs
// on "dummy" (SDL's software renderer into the window's memory: the CPU cost is all ours) and the
// GPU layer on "offscreen" (an OpenGL renderer, as the layer is meant to be drawn). The label
// names the driver and renderer that ran. From the level's first frame
// to 300 frames after it is decided (the level-complete window, its save and its SDK report):
//   cpu_p50_ms, cpu_p99_ms, cpu_max_ms  the main thread's CPU time per frame;
//   wall_p50_ms, wall_p99_ms, wall_max_ms  its wall time per frame;
//   store_frame_max_ms, store_frame_cpu_max_ms  the longest wall and CPU time of a frame that
//                       flushed a store (a save, the SDK's queue);
//   first_frame_ms, first_frame_cpu_ms  wall and CPU time of the frame that opens the level;
//   speed               simulated seconds per wall second;
//   completed           1 when the walkthrough took the level.
// Targets: cpu p50 at most 2 ms, p99 at most 4; no store frame above 5 ms; the first GPU level
// frame under 50 ms. Start-up (the art rasterised, the loader, the level's opening) is left out
// of the percentiles. Under `valgrind --tool=callgrind --instr-atstart=no` only the counted frames
// are instrumented: instruction counts that a busy machine does not blur.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>


#include "FakeOpsServer.h"
#include "common/CallgrindSpan.h"
#include "common/ThreadCpu.h"
#include "app/GameProgram.h"
#include "runtime/Application.h"
#include "runtime/Clock.h"
#include "runtime/DesktopHost.h"
#include "runtime/Log.h"
#include "runtime/ProcessState.h"
#include "runtime/SharedObject.h"
#include "runtime/Stage.h"
#include "runtime/gpu/GpuStage.h"
#include "script/gameplay/Walkthrough.h"
#include "script/main/StartOptions.h"
#include "script/objects/characters/Hero.h"
#include "tavik/platform/display/views/TK_View.h"

namespace {

double wallMs() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  std::size_t i = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
  return v[std::min(i, v.size() - 1)];
}

struct Figures {
  std::vector<double> cpu, wall;
  double storeFrameMax = 0, storeFrameCpuMax = 0;
  double firstFrame = 0, firstFrameCpu = 0;
  double simSeconds = 0;
  double wallTotal = 0;
  bool completed = false;
  std::string error;
  std::string renderer;
};

Figures playLevelOne(bool gpu) {
  Figures out;
  runtime::ProcessState::resetAll();
  static const char* const driver = std::getenv("SDL_VIDEODRIVER");
  const std::string video = driver && *driver ? driver : gpu ? "offscreen" : "dummy";
  ::setenv("SDL_VIDEODRIVER", video.c_str(), 1);
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::string folder = (std::filesystem::temp_directory_path() / "rq-window-bench-XXXXXX").string();
  if (!::mkdtemp(folder.data())) {
    out.error = "no temporary folder";
    return out;
  }
  ::setenv("ROLLQUEST_DATA_DIR", folder.c_str(), 1);
  FakeOpsServer server;
  server.answer("/v1/config/", FakeOpsServer::json(R"({"user_id":"bench-user","config":{}})"));
  server.answer("/v2/events/", FakeOpsServer::json("{}"));
  ::setenv("ROLLQUEST_SDK_URL", server.baseUrl().c_str(), 1);
  runtime::setTraceSink([](std::string_view) {});
  {
    script::StartOptions start;
    start.level = 1;
    start.walkthrough = std::string(script::Walkthrough::getLevel(1));
    app::GameProgram program(start, true);
    if (gpu) {
      tavik::TK_View::gpuMode = true;
      runtime::GpuStage::start(program.stage());
    }
    program.startShell("");
    {
      runtime::DesktopHost host(program.stage());
      std::string error;
      if (!host.open(error)) {
        out.error = error;
      } else {
        out.renderer = video + ", renderer " + host.rendererName();
        runtime::Clock::useRealTime();
        auto step = [&] { host.step(true); };
        // Start-up and the fade into the level: only the frame that opens the level is timed.
        for (int i = 0; i < 20000 && !script::Hero::getInstance(); ++i) {
          double c0 = threadCpuMs(), w0 = wallMs();
          step();
          out.firstFrame = wallMs() - w0;
          out.firstFrameCpu = threadCpuMs() - c0;
        }
        if (!script::Hero::getInstance()) out.error = "the level did not open";
        int after = 300;
        const double t0 = wallMs();
        CALLGRIND_START_INSTRUMENTATION;
        for (int i = 0; out.error.empty() && i < 60 * 60 && after > 0; ++i) {
          std::uint64_t flushes = runtime::SharedObject::flushCount();
          double c0 = threadCpuMs(), w0 = wallMs();
          step();
          double c = threadCpuMs() - c0, w = wallMs() - w0;
          out.cpu.push_back(c);
          out.wall.push_back(w);
          if (runtime::SharedObject::flushCount() != flushes) {
            out.storeFrameMax = std::max(out.storeFrameMax, w);
            out.storeFrameCpuMax = std::max(out.storeFrameCpuMax, c);
          }
          if (start.result.decided) --after;
        }
        CALLGRIND_STOP_INSTRUMENTATION;
        out.wallTotal = wallMs() - t0;
        out.simSeconds = static_cast<double>(out.cpu.size()) / 60.0;
        out.completed = start.result.completed;
      }
    }
    runtime::Application::instance().quit();  // as the program ends a run
    program.end();
  }
  runtime::setTraceSink({});
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  return out;
}

void report(benchmark::State& state, bool gpu) {
  Figures f;
  for (auto _ : state) f = playLevelOne(gpu);
  if (!f.error.empty()) {
    state.SkipWithError(f.error.c_str());
    return;
  }
  state.SetLabel(f.renderer);
  state.counters["cpu_p50_ms"] = percentile(f.cpu, 0.5);
  state.counters["cpu_p99_ms"] = percentile(f.cpu, 0.99);
  state.counters["cpu_max_ms"] = percentile(f.cpu, 1);
  state.counters["wall_p50_ms"] = percentile(f.wall, 0.5);
  state.counters["wall_p99_ms"] = percentile(f.wall, 0.99);
  state.counters["wall_max_ms"] = percentile(f.wall, 1);
  state.counters["store_frame_max_ms"] = f.storeFrameMax;
  state.counters["store_frame_cpu_max_ms"] = f.storeFrameCpuMax;
  state.counters["first_frame_ms"] = f.firstFrame;
  state.counters["first_frame_cpu_ms"] = f.firstFrameCpu;
  state.counters["speed"] = f.wallTotal > 0 ? f.simSeconds / (f.wallTotal / 1000) : 0;
  state.counters["frames"] = static_cast<double>(f.cpu.size());
  state.counters["completed"] = f.completed ? 1 : 0;
}

void BM_WindowLevelOne(benchmark::State& state) { report(state, false); }
void BM_WindowLevelOneGpu(benchmark::State& state) { report(state, true); }
BENCHMARK(BM_WindowLevelOne)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowLevelOneGpu)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
