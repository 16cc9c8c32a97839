// bone_sheet: draws a contact sheet of every state of the game's bone animations, a few frames
// each, as the game draws them, to a PNG for review.
//   bone_sheet OUT.png [--from FOLDER] [--frames N] [--scale S] [NAME ...]
// FOLDER holds the documents as <name>.xml (default: the animations folder of the assets); no
// names: all six. Exit status 0 when the sheet is written, 2 for a refused argument or document,
// 1 when the sheet cannot be drawn or written.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "BoneSheet.h"
#include "runtime/AssetPaths.h"
#include "runtime/Errors.h"
#include "runtime/Xml.h"
#include "script/assets/Animations.h"

namespace {

int usage(const std::string& why) {
  std::fprintf(stderr,
               "bone_sheet: %s\nusage: bone_sheet OUT.png [--from FOLDER] [--frames N] [--scale S] [NAME ...]\n",
               why.c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string out;
  std::filesystem::path from = runtime::AssetPaths::root() / "animations";
  bone_sheet::SheetOptions options;
  std::vector<std::string> names;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--from") {
      if (i + 1 >= argc) return usage("a folder must follow --from");
      from = argv[++i];
    } else if (arg == "--frames" || arg == "--scale") {
      std::optional<double> number = i + 1 < argc ? runtime::Xml::parseNumber(argv[i + 1]) : std::nullopt;
      if (!number) return usage("a number must follow " + arg);
      const double value = *number;
      ++i;
      if (arg == "--frames") {
        if (value < 1 || value > 60 || value != static_cast<int>(value)) return usage("--frames takes 1 to 60");
        options.framesPerState = static_cast<unsigned>(value);
      } else {
        if (!(value >= 0.25 && value <= 8)) return usage("--scale takes 0.25 to 8");
        options.scale = value;
      }
    } else if (!arg.empty() && arg[0] == '-') {
      return usage("unknown option " + arg);
    } else if (out.empty()) {
      out = arg;
    } else {
      names.push_back(arg);
    }
  }
  if (out.empty()) return usage("no output file");
  if (names.empty()) names.assign(script::Animations::NAMES.begin(), script::Animations::NAMES.end());
  try {
    bone_sheet::readDocuments(from, names);
    bone_sheet::renderBoneArt(names);
  } catch (const runtime::Error& e) {
    std::fprintf(stderr, "bone_sheet: %s\n", e.what());
    return 2;
  }
  std::string error;
  if (!bone_sheet::writeSheet(names, options, out, error)) {
    std::fprintf(stderr, "bone_sheet: %s\n", error.c_str());
    return 1;
  }
  std::printf("bone_sheet: %s\n", out.c_str());
  return 0;
}
