// level_fuzz: mutates a level document with a fixed seed and feeds every mutant to the level
// checker and to the game's level opening, then plays a few ticks of what opened. Run by hand
// (best on the asan build); a crash, a sanitizer report or a hang is the finding.
//   FUZZ_RUNS=N (default 2000)  FUZZ_SEED=S (default 1)  FUZZ_LEVEL=N (default 1)
//   FUZZ_TICKS=N (default 20)   FUZZ_DUMP=DIR: writes each mutant there before it runs
//   FUZZ_FILE=PATH: mutates that document instead (it is also run once as it stands)
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "levels/LevelChecker.h"
#include "levels/LevelExpectations.h"
#include "runtime/Errors.h"
#include "script/FlowFixture.h"

namespace {

std::string readLevel(int n) {
  const char* file = std::getenv("FUZZ_FILE");
  std::ifstream in(file && *file ? std::string(file)
                                 : std::string(RQ_SOURCE_DIR) + "/levels/Level_" + std::to_string(n) + ".xml",
                   std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

int envInt(const char* name, int def) {
  const char* v = std::getenv(name);
  return v && *v ? std::atoi(v) : def;
}

// Texts that break number readers, counts and ids.
const char* const kHostileNumbers[] = {"-1",         "0",          "nan",        "inf",         "-inf",
                                       "1e308",      "-1e308",     "1e-320",     "2147483647",  "2147483648",
                                       "4294967295", "4294967296", "-2147483648", "999999999",  "99999999999",
                                       "0x10",       "",           " ",          "1e",          "64",
                                       "65",         "1000000",    "-0",         "3.5",         "abc"};

class Mutator {
 public:
  explicit Mutator(std::uint32_t seed) : rng_(seed) {}

  std::string mutate(const std::string& base) {
    std::string s = base;
    if (pick(2) == 0) {  // well-formed: attribute values only
      for (int i = 0, n = 1 + static_cast<int>(pick(4)); i < n; ++i) pick(2) ? replaceNumber(s) : copyValue(s);
      return s;
    }
    int edits = 1 + static_cast<int>(pick(3));
    for (int i = 0; i < edits && !s.empty(); ++i) {
      switch (pick(8)) {
        case 0: s[pick(s.size())] = static_cast<char>(pick(256)); break;
        case 1: s.insert(s.begin() + static_cast<std::ptrdiff_t>(pick(s.size())), static_cast<char>(pick(256))); break;
        case 2: {
          std::size_t at = pick(s.size());
          s.erase(at, pick(64));
          break;
        }
        case 3: s.resize(pick(s.size())); break;
        case 4: replaceNumber(s); break;
        case 5: replaceNumber(s); break;
        case 6: {  // repeat a stretch, e.g. an element
          std::size_t at = pick(s.size());
          std::size_t n = std::min<std::size_t>(pick(2000), s.size() - at);
          s.insert(at, s.substr(at, n));
          break;
        }
        default: {  // swap two stretches' starts
          std::size_t a = pick(s.size()), b = pick(s.size());
          std::swap(s[a], s[b]);
          break;
        }
      }
    }
    return s;
  }

 private:
  std::size_t pick(std::size_t n) { return n ? std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_) : 0; }

  // Replaces the value of a random attribute with a hostile number text.
  void replaceNumber(std::string& s) {
    std::size_t at = s.find("=\"", pick(s.size()));
    if (at == std::string::npos) return;
    std::size_t end = s.find('"', at + 2);
    if (end == std::string::npos) return;
    s.replace(at + 2, end - at - 2, kHostileNumbers[pick(std::size(kHostileNumbers))]);
  }

  // Puts the value of one random attribute into another.
  void copyValue(std::string& s) {
    std::size_t from = s.find("=\"", pick(s.size()));
    std::size_t to = s.find("=\"", pick(s.size()));
    if (from == std::string::npos || to == std::string::npos) return;
    std::size_t fromEnd = s.find('"', from + 2), toEnd = s.find('"', to + 2);
    if (fromEnd == std::string::npos || toEnd == std::string::npos) return;
    s.replace(to + 2, toEnd - to - 2, s.substr(from + 2, fromEnd - from - 2));
  }

  std::mt19937 rng_;
};

class LevelFuzz : public flow::GameWorld {};

TEST_F(LevelFuzz, MutantsOfALevelDocument) {
  const int runs = envInt("FUZZ_RUNS", 2000);
  const int ticks = envInt("FUZZ_TICKS", 20);
  const int level = envInt("FUZZ_LEVEL", 1);
  const std::string base = readLevel(level);
  ASSERT_FALSE(base.empty());
  const char* dump = std::getenv("FUZZ_DUMP");
  Mutator mutator(static_cast<std::uint32_t>(envInt("FUZZ_SEED", 1)));
  int checked = 0, opened = 0;
  for (int run = -1; run < runs; ++run) {
    std::string doc = run < 0 ? base : mutator.mutate(base);
    if (dump) {
      std::ofstream(std::string(dump) + "/mutant_" + std::to_string(run) + ".xml", std::ios::binary) << doc;
    }
    checked += leveltools::checkLevel(doc, "Level_1.xml", nullptr).ok();
    leveltools::checkLevel(doc, "Level_1.xml", leveltools::expectationFor(level));
    try {
      open(doc, 1);
      ++opened;
      for (int t = 0; t < ticks; ++t) {
        if (t == 2) key("keyDown", 39);
        if (t == 8) key("keyDown", 38);
        this->ticks(1);
      }
      key("keyUp", 39);
      key("keyUp", 38);
    } catch (const runtime::Error& e) {
      if (run < 0) std::printf("the document itself: %s\n", e.what());
    } catch (const std::exception& e) {
      ADD_FAILURE() << "run " << run << ": not a runtime error: " << e.what();
    }
    game->clear();
    traces.clear();
  }
  std::printf("%d mutants: %d passed the checker, %d opened\n", runs, checked, opened);
}

}  // namespace
