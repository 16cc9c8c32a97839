// The walkthrough finder's wall time per level: for every walkthroughs/Level_N.goals (the goals
// and options the level's walkthrough is found with), walkthrough_find searches level N from an
// empty walkthrough and replays what it found, as an author runs it:
//   wall_s    wall time of the whole run (start-up, search, the replay that checks it);
//   found     1 when a walkthrough was found that completes the level;
//   frames    its length; trials: the key segments the search played.
// The last line gives the total. Target: levels 10 to 15 found within 600 s in all.
// FINDER_LEVELS=1,10 picks levels; FINDER_ARGS adds options (e.g. "--jobs 8").
#include <benchmark/benchmark.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Level {
  int number = 0;
  fs::path goals;
};

double totalSeconds = 0;
int levelsFound = 0, levelsRun = 0;

bool picked(int level) {
  const char* list = std::getenv("FINDER_LEVELS");
  if (!list || !*list) return true;
  const std::string text = std::string(",") + list + ",";
  return text.find("," + std::to_string(level) + ",") != std::string::npos;
}

void findLevel(benchmark::State& state, Level level) {
  const fs::path out = fs::temp_directory_path() / ("finder_bench_Level_" + std::to_string(level.number) + ".txt");
  const fs::path log = out.string() + ".log";
  const char* extra = std::getenv("FINDER_ARGS");
  // From the source folder: goals files name their hand-written starts relative to it.
  const std::string command = std::string("cd '" RQ_SOURCE_DIR "' && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '") +
                              RQ_WALKTHROUGH_FIND +
                              "' --level " + std::to_string(level.number) + " --goals '" + level.goals.string() +
                              "' --out '" + out.string() + "' " + (extra ? extra : "") + " > '" + log.string() +
                              "' 2>&1";
  double seconds = 0;
  int status = -1;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    status = std::system(command.c_str());
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  std::ifstream in(log);
  const std::string output{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::smatch m;
  double frames = 0, trials = 0;
  if (std::regex_search(output, m, std::regex(R"(: (\d+) frames, found in [0-9.]+ s \((\d+) trials)"))) {
    frames = std::stod(m[1]);
    trials = std::stod(m[2]);
  }
  const bool found = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  if (!found) {
    const std::size_t last = output.rfind("walkthrough_find:");
    state.SkipWithError(last == std::string::npos ? output.c_str() : output.substr(last).c_str());
  }
  state.counters["wall_s"] = seconds;
  state.counters["found"] = found ? 1 : 0;
  state.counters["frames"] = frames;
  state.counters["trials"] = trials;
  totalSeconds += seconds;
  levelsFound += found ? 1 : 0;
  ++levelsRun;
  std::error_code ec;
  fs::remove(out, ec);
  fs::remove(log, ec);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<Level> levels;
  for (const auto& entry : fs::directory_iterator(RQ_SOURCE_DIR "/walkthroughs")) {
    std::smatch m;
    const std::string name = entry.path().filename().string();
    if (std::regex_match(name, m, std::regex(R"(Level_(\d+)\.goals)")) && picked(std::stoi(m[1])))
      levels.push_back({std::stoi(m[1]), entry.path()});
  }
  std::sort(levels.begin(), levels.end(), [](const Level& a, const Level& b) { return a.number < b.number; });
  for (const Level& level : levels)
    benchmark::RegisterBenchmark(("BM_FindLevel/" + std::to_string(level.number)).c_str(), findLevel, level)
        ->Iterations(1)
        ->Unit(benchmark::kSecond)
        ->UseRealTime();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf("finder_bench: %d of %d levels found in %.1f s in all\n", levelsFound, levelsRun, totalSeconds);
  return 0;
}
