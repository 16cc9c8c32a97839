// level_check: checks level documents against the rules of every level and the expectation row
// of their slot.
//   level_check [--art DIR] [--form-only] FILE...   a file named Level_N.xml is held to row N
//   level_check [--art DIR] --slots DIR             DIR/Level_1.xml to Level_30.xml, all present
// Prints one line per failure; exits 0 when everything passed, 1 on failures, 2 on bad usage.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "levels/LevelChecker.h"

namespace {

bool readFile(const std::filesystem::path& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::stringstream s;
  s << in.rdbuf();
  out = s.str();
  return static_cast<bool>(in) || in.eof();
}

int usage() {
  std::fprintf(stderr, "usage: level_check [--art DIR] [--form-only] FILE...\n"
                       "       level_check [--art DIR] --slots DIR\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  leveltools::CheckOptions options;
  bool formOnly = false;
  std::vector<std::filesystem::path> files;
  std::filesystem::path slots;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--art" && i + 1 < argc) {
      options.artDir = argv[++i];
    } else if (arg == "--slots" && i + 1 < argc) {
      slots = argv[++i];
    } else if (arg == "--form-only") {
      formOnly = true;
    } else if (!arg.empty() && arg[0] == '-') {
      return usage();
    } else {
      files.emplace_back(arg);
    }
  }
  if (slots.empty() == files.empty()) return usage();
  if (!slots.empty())
    for (int n = 1; n <= 30; ++n) files.push_back(slots / ("Level_" + std::to_string(n) + ".xml"));

  int failed = 0;
  for (const auto& file : files) {
    std::string text;
    std::string name = file.filename().string();
    if (!readFile(file, text)) {
      std::printf("%s: the file cannot be read\n", file.string().c_str());
      ++failed;
      continue;
    }
    std::int32_t level = leveltools::levelNumberOfName(name);
    const leveltools::LevelExpectation* row = formOnly || !level ? nullptr : leveltools::expectationFor(level);
    leveltools::CheckResult result = leveltools::checkLevel(text, name, row, options);
    for (const std::string& line : result.failures) std::printf("%s\n", line.c_str());
    if (!result.ok()) ++failed;
  }
  std::printf("%zu document(s) checked, %d failed\n", files.size(), failed);
  return failed ? 1 : 0;
}
