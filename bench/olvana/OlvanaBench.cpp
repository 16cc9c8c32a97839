// The operations SDK against the loopback fake server (tests/olvana/FakeOpsServer.h).
// FlushQueue: 1000 stored events posted as one batch and confirmed. The iteration time is the
// time from posting to the confirmation, with frames (timers and frame pollers, as the frame
// loop runs them) about every millisecond; counters: bytes_per_event (the request body per
// event), longest_frame_ms (the longest frame while the batch was built, sent and confirmed)
// and idle_frame_ms (the longest of as many frames with nothing in flight); the difference is
// what sending costs a frame.
// ReportOneEvent: one report while the server is reached: record, stored queue and its flush
// (written off the frame, as under a host), the request, then frames until it is confirmed;
// longest_frame_ms in wall time, longest_frame_cpu_ms in this thread's CPU time, and
// report_frame_cpu_p50_ms / _p99_ms: the longest frame's CPU time of a report, over the reports
// (the target: under 2 ms).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

#include "FakeOpsServer.h"
#include "common/ThreadCpu.h"
#include "com/olvana/Sendra.h"
#include "com/olvana/SendraLogger.h"
#include "com/olvana/SendraSettings.h"
#include "runtime/FileWriter.h"
#include "runtime/FramePollers.h"
#include "runtime/Log.h"
#include "runtime/SharedObject.h"
#include "runtime/Timer.h"

namespace {

using Clock = std::chrono::steady_clock;
using olvana::Sendra;
using runtime::Array;
using runtime::Record;
using runtime::Value;

double msSince(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

// One frame's work of the SDK's services; its duration in ms.
double frame() {
  auto t0 = Clock::now();
  runtime::Timer::pollAll();
  runtime::FramePollers::runAll();
  return msSince(t0);
}

// A started SDK on a fresh data folder, talking to its own fake server.
struct Run {
  FakeOpsServer server;
  std::filesystem::path dir;

  Run() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "rq-bench-XXXXXX").string();
    dir = ::mkdtemp(tmpl.data());
    ::setenv("ROLLQUEST_DATA_DIR", dir.c_str(), 1);
    runtime::setTraceSink([](std::string_view) {});
    runtime::FileWriter::startBackground();  // as the hosts write
    olvana::SendraSettings s;
    s.baseUrl = server.baseUrl();
    olvana::SendraSettings::current() = s;
    server.answer("/v1/config/", FakeOpsServer::json(R"({"user_id":"bench-user","config":{}})"));
    server.answer("/v2/events/", FakeOpsServer::json("{}"));
    bool done = false;
    Sendra::init("gorlin_5", "1.0", Value(Record{}), Value(Record{}), [&](bool) { done = true; });
    while (!done || Sendra::inFlightCount() > 0) pace();
  }
  ~Run() {
    Sendra::resetForTests();
    runtime::FileWriter::stop();
    runtime::SharedObject::closeAllForTests();
    for (int i = 0; i < 3; ++i) frame();
    runtime::setTraceSink({});
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  static double pace() {
    double ms = frame();
    std::this_thread::sleep_for(std::chrono::microseconds(900));
    return ms;
  }
};

// A level result as the game reports it.
Value levelEnded(int i) {
  Value params = Record{};
  params["level"] = 1 + i % 30;
  params["level_duration"] = 20 + i % 90;
  params["won"] = i % 3 ? "true" : "false";
  params["stars"] = i % 4;
  return Sendra::prepareEventObject("level_ended", params);
}

void FlushQueue(benchmark::State& state) {
  Run run;
  Array events;
  for (int i = 0; i < 1000; ++i) events.push_back(levelEnded(i));
  double longest = 0, idle = 0, bytes = 0;
  for (auto _ : state) {
    Sendra::queueEvents(events);  // stored, not posted
    std::size_t before = run.server.countTo("/v2/events/");
    auto t0 = Clock::now();
    Sendra::reportUnsentEvents();  // the frame that builds and starts the batch
    longest = std::max(longest, msSince(t0) + frame());
    int frames = 1;
    while (Sendra::unsentCount() > 0) {
      longest = std::max(longest, Run::pace());
      ++frames;
    }
    state.SetIterationTime(msSince(t0) / 1000);
    for (int i = 0; i < frames; ++i) idle = std::max(idle, Run::pace());
    auto sent = run.server.requestsTo("/v2/events/");
    if (sent.size() != before + 1) state.SkipWithError("the batch did not go out as one request");
    bytes = static_cast<double>(sent.back().body.size()) / 1000;
  }
  state.counters["bytes_per_event"] = bytes;
  state.counters["longest_frame_ms"] = longest;
  state.counters["idle_frame_ms"] = idle;
}
BENCHMARK(FlushQueue)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void ReportOneEvent(benchmark::State& state) {
  Run run;
  int i = 0;
  double longest = 0;
  std::vector<double> reportCpu;  // each report's longest frame
  for (auto _ : state) {
    auto t0 = Clock::now();
    double c0 = threadCpuMs();
    Sendra::levelStarted(1 + i++ % 30);
    double cpu = threadCpuMs() - c0;
    longest = std::max(longest, msSince(t0));
    while (Sendra::unsentCount() > 0) {
      c0 = threadCpuMs();
      longest = std::max(longest, Run::pace());
      cpu = std::max(cpu, threadCpuMs() - c0);
    }
    reportCpu.push_back(cpu);
  }
  std::sort(reportCpu.begin(), reportCpu.end());
  auto at = [&](double p) {
    return reportCpu.empty() ? 0 : reportCpu[static_cast<std::size_t>(p * static_cast<double>(reportCpu.size() - 1))];
  };
  state.counters["longest_frame_ms"] = longest;
  state.counters["longest_frame_cpu_ms"] = at(1);
  state.counters["report_frame_cpu_p50_ms"] = at(0.5);
  state.counters["report_frame_cpu_p99_ms"] = at(0.99);
}
BENCHMARK(ReportOneEvent)->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace

BENCHMARK_MAIN();
