// level_preview: draws a level document to a PNG picture.
//   level_preview [--art DIR] [--scale S] [--no-outlines] --out PICTURE.png LEVEL.xml
// Exits 0 when the picture was written, 1 when the document or the picture failed, 2 on bad usage.
#include <cstdio>

#include <pugixml.hpp>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "levels/LevelPreview.h"
#include "levels/LevelVocabulary.h"
#include "tavik/platform/utils/LevelDocument.h"

int main(int argc, char** argv) {
  leveltools::PreviewOptions options;
  std::filesystem::path out, in;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // An option that ends the command line without its value fails the `i + 1 < argc` test, falls
    // through to the last branch and prints the usage.
    if (arg == "--art" && i + 1 < argc) {
      options.artDir = argv[++i];
    } else if (arg == "--scale" && i + 1 < argc) {
      char* end = nullptr;
      options.scale = std::strtod(argv[++i], &end);
      // The range test is negated so that NaN, for which both comparisons are false, is refused as
      // well. `*end` catches text after the number, as in "1x"; an empty value parses as 0 and
      // fails the range.
      if (!end || *end || !(options.scale >= 0.05 && options.scale <= 2)) {
        std::fprintf(stderr, "level_preview: --scale takes a number from 0.05 to 2\n");
        return 2;
      }
    } else if (arg == "--no-outlines") {
      options.outlines = false;
    } else if (arg == "--out" && i + 1 < argc) {
      // Only the first bare argument is taken as the document; a second one finds `in` set and
      // ends in the usage.
      out = argv[++i];
    } else if (!arg.empty() && arg[0] != '-' && in.empty()) {
      in = arg;
    } else {
      std::fprintf(stderr, "usage: level_preview [--art DIR] [--scale S] [--no-outlines] --out PICTURE.png LEVEL.xml\n");
      return 2;
    }
  }
  if (out.empty() || in.empty()) {
    std::fprintf(stderr, "usage: level_preview [--art DIR] [--scale S] [--no-outlines] --out PICTURE.png LEVEL.xml\n");
    return 2;
  }
  std::ifstream file(in, std::ios::binary);
  if (!file) {
    std::fprintf(stderr, "level_preview: %s cannot be read\n", in.string().c_str());
    return 1;
  }
  std::stringstream text;
  text << file.rdbuf();
  // An exception from parsing, reading or drawing ends here with exit code 1, apart from the 2 of
  // a bad command line.
  try {
    tavik::LevelDocumentReader reader(in.filename().string(), leveltools::ROOM_COLS, leveltools::ROOM_ROWS);
    pugi::xml_document xml;
    reader.parse(xml, text.str());
    tavik::LevelDocument document = reader.read(xml);
    leveltools::PreviewResult result = leveltools::drawLevelPreview(document, options, out);
    // Missing art is reported but is no failure: the picture is still written and the exit code
    // stays 0. The names go to stderr, which leaves the summary alone on stdout.
    for (const std::string& name : result.missingArt)
      std::fprintf(stderr, "level_preview: no picture %s.svg: drawn as a marker\n", name.c_str());
    std::printf("%s: %d x %d px, %zu outlines\n", out.string().c_str(), result.width, result.height, result.outlines.size());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "level_preview: %s\n", e.what());
    return 1;
  }
  return 0;
}
