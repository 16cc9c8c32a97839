// walkthrough_compile: compiles a text walkthrough (frame ranges of held keys) into the document
// that the walkthrough player replays.
//   walkthrough_compile --out WALK.xml WALK.txt
// Exits 0 when the document was written, 1 when the text or the output failed, 2 on bad usage.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "levels/WalkthroughText.h"

int main(int argc, char** argv) {
  std::filesystem::path out, in;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--out" && i + 1 < argc) {
      out = argv[++i];
    } else if (!arg.empty() && arg[0] != '-' && in.empty()) {
      in = arg;
    } else {
      in.clear();
      break;
    }
  }
  if (out.empty() || in.empty()) {
    std::fprintf(stderr, "usage: walkthrough_compile --out WALK.xml WALK.txt\n");
    return 2;
  }
  std::ifstream file(in, std::ios::binary);
  if (!file) {
    std::fprintf(stderr, "walkthrough_compile: %s cannot be read\n", in.string().c_str());
    return 1;
  }
  std::stringstream text;
  text << file.rdbuf();
  try {
    leveltools::WalkthroughPlan plan = leveltools::parseWalkthrough(text.str(), in.filename().string());
    std::string xml = leveltools::compileWalkthrough(plan);
    std::ofstream o(out, std::ios::binary | std::ios::trunc);
    o << xml;
    o.close();
    if (!o) {
      std::fprintf(stderr, "walkthrough_compile: %s cannot be written\n", out.string().c_str());
      return 1;
    }
    std::printf("%s: %u frames\n", out.string().c_str(), plan.frames);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "walkthrough_compile: %s\n", e.what());
    return 1;
  }
  return 0;
}
