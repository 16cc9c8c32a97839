// Start-up rasterising: the asset loader drawing 300 art symbols (the real library, cycled)
// into bitmaps without the preloader; the counter ms_per_symbol is the time per symbol (printed
// with a unit, e.g. 480us). StartupLibrary is start-up itself: every symbol of the library read,
// parsed and drawn with the game's colour filter from a cold symbol cache, on the main thread
// (workers:0) or on worker threads; StartupSpeedup times one thread and the machine's default
// pool in each iteration and reports both wall times and their ratio. Then each symbol on its own
// with its frame count and drawn area (kpx), to find the ones that cost most. Set ROLLQUEST_ASSETS
// to use another assets folder.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "runtime/AssetPaths.h"
#include "runtime/ClassRegistry.h"
#include "runtime/VectorClip.h"
#include "runtime/WorkerPool.h"
#include "tavik/platform/render/TK_AssetLoader.h"
#include "tavik/platform/textures/TK_BmdAssets.h"

namespace {

constexpr int kSymbols = 300;

const std::vector<const runtime::ClassInfo*>& library() {
  static const std::vector<const runtime::ClassInfo*> classes = [] {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(runtime::AssetPaths::root() / "art"))
      if (entry.path().extension() == ".svg") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    std::vector<const runtime::ClassInfo*> out;
    for (const auto& n : names) out.push_back(&tavik::TK_BmdAssets::getDefinition(n));
    return out;
  }();
  return classes;
}

// The game's own loader: the colour filter on every picture (brightness 4, contrast 5, saturation 8).
class FilteredLoader : public tavik::TK_AssetLoader {
 public:
  explicit FilteredLoader(bool filtered, unsigned workers = 0) {
    if (filtered) render->setColorFilter(4, 5, 8);
    render->setWorkers(workers);
  }
};

// CPU time of the whole process (every thread), ms.
double processCpuMs() {
  timespec t{};
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// One start-up run of the whole library from a cold symbol cache; wall ms. `cpuMs`: the CPU
// time all threads spent in it.
double startup(unsigned workers, double* cpuMs = nullptr) {
  runtime::ArtSymbol::clearCache();
  double cpu = processCpuMs();
  auto begin = std::chrono::steady_clock::now();
  {
    FilteredLoader loader(true, workers);
    loader.renderFromArray(library(), true);
    loader.load(false);
  }
  double wall = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
  if (cpuMs) *cpuMs = processCpuMs() - cpu;
  return wall;
}

// range(0): worker threads (0: the main thread alone).
void StartupLibrary(benchmark::State& state) {
  for (auto _ : state) state.SetIterationTime(startup(static_cast<unsigned>(state.range(0))) / 1000);
  state.counters["symbols"] = static_cast<double>(library().size());
}
BENCHMARK(StartupLibrary)->ArgName("workers")->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Arg(4)->Arg(5)->Arg(6)->Arg(8)->UseManualTime()->Unit(benchmark::kMillisecond);

// pool_cores: the cores the pool's runs kept busy on average (CPU time of all threads / wall
// time); on a loaded machine it shows what the runs got.
void StartupSpeedup(benchmark::State& state) {
  unsigned workers = std::max(1u, runtime::WorkerPool::defaultThreads());
  double one = 0, pool = 0, poolCpu = 0;
  for (auto _ : state) {
    one += startup(0);
    double cpu = 0, wall = startup(workers, &cpu);
    pool += wall;
    poolCpu += cpu;
    state.SetIterationTime(wall / 1000);
  }
  double n = static_cast<double>(state.iterations());
  state.counters["one_thread_ms"] = one / n;
  state.counters["pool_ms"] = pool / n;
  state.counters["pool_cores"] = poolCpu / pool;
  state.counters["workers"] = workers;
  state.counters["speedup"] = one / pool;
}
BENCHMARK(StartupSpeedup)->UseManualTime()->Unit(benchmark::kMillisecond);

void rasterise(const std::vector<const runtime::ClassInfo*>& classes, bool alpha, bool filtered) {
  FilteredLoader loader(filtered);
  loader.renderFromArray(classes, alpha);
  loader.load(false);
}

// range(0): transparent (1) or opaque (0) pictures; range(1): with the colour filter.
void Rasterise300(benchmark::State& state) {
  const auto& all = library();
  std::vector<const runtime::ClassInfo*> queue;
  for (int i = 0; i < kSymbols; ++i) queue.push_back(all[static_cast<std::size_t>(i) % all.size()]);
  for (auto _ : state) rasterise(queue, state.range(0) != 0, state.range(1) != 0);
  state.counters["ms_per_symbol"] = benchmark::Counter(static_cast<double>(state.iterations()) * kSymbols,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(Rasterise300)->ArgNames({"alpha", "filter"})->Args({1, 0})->Args({1, 1})->Args({0, 1})->Unit(benchmark::kMillisecond);

void RasteriseOne(benchmark::State& state, const runtime::ClassInfo* cls) {
  std::vector<const runtime::ClassInfo*> queue{cls};
  for (auto _ : state) rasterise(queue, true, false);
  const auto& frames = *tavik::TK_BmdAssets::getAssetByClass(*cls)->frames;
  double pixels = 0;
  for (const auto& f : frames) pixels += f->rect.width * f->rect.height;
  state.counters["frames"] = static_cast<double>(frames.size());
  state.counters["kpx"] = pixels / 1000;
}

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("ROLLQUEST_ASSETS")) runtime::AssetPaths::setRootForTests(RQ_ASSETS_DIR);
  runtime::VectorClip::installClassResolver();
  for (const runtime::ClassInfo* cls : library())
    benchmark::RegisterBenchmark(("RasteriseOne/" + cls->qualifiedName).c_str(), RasteriseOne, cls)
        ->Unit(benchmark::kMicrosecond);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
