// world_picture: draws a level document's rooms, tiles, ground bodies and composed outlines.
//   world_picture LEVEL.xml OUT.png [--composing 0-4] [--scale S]
// Exit status 0 when the picture is written, 2 for a refused argument or document, 1 when the
// picture cannot be written.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "WorldPicture.h"
#include "runtime/Errors.h"

namespace {

// Returns the exit status, so that `main` can report and leave in one statement.
int usage(const char* why) {
  std::fprintf(stderr, "world_picture: %s\nusage: world_picture LEVEL.xml OUT.png [--composing 0-4] [--scale S]\n",
               why);
  return 2;
}

// Accepts the text only if it is a number from start to end: "0.5" passes, while "0.5x" and an
// empty text do not. `out` is overwritten even on failure.
bool number(const char* text, double& out) {
  char* end = nullptr;
  out = std::strtod(text, &end);
  return end && *end == '\0' && end != text;
}

}  // namespace

int main(int argc, char** argv) {
  std::string level, out;
  world_picture::Options options;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    double value = 0;
    if (arg == "--composing" || arg == "--scale") {
      if (i + 1 >= argc || !number(argv[i + 1], value)) return usage(("a number must follow " + arg).c_str());
      // Steps over the value, which would otherwise be taken as a file name on the next pass.
      ++i;
      if (arg == "--composing") {
        // The cast comparison refuses fractions: 2.5 becomes 2 and no longer matches.
        if (value < 0 || value > 4 || value != static_cast<int>(value)) return usage("--composing takes 0 to 4");
        options.composing = static_cast<int>(value);
      } else {
        // The negated range also refuses NaN, for which both comparisons are false.
        if (!(value > 0 && value <= 4)) return usage("--scale takes a number above 0, up to 4");
        options.scale = value;
      }
    } else if (level.empty()) {
      // The first argument that is not an option is the level, the second the output; options may
      // stand before, between or after them.
      level = arg;
    } else if (out.empty()) {
      out = arg;
    } else {
      return usage(("unexpected argument " + arg).c_str());
    }
  }
  if (level.empty() || out.empty()) return usage("a level document and an output file are needed");
  // Binary mode hands the bytes to the XML parser without newline translation.
  std::ifstream in(level, std::ios::binary);
  if (!in) return usage(("cannot read " + level).c_str());
  std::stringstream text;
  text << in.rdbuf();

  world_picture::WorldPicture picture(options);
  try {
    picture.open(text.str(), level);
  } catch (const runtime::Error& e) {
    std::fprintf(stderr, "world_picture: %s\n", e.what());
    return 2;
  }
  std::string error;
  if (!picture.writePng(out, error)) {
    std::fprintf(stderr, "world_picture: %s\n", error.c_str());
    return 1;
  }
  // Reached only after a successful write, so the line on stdout confirms the picture; errors go
  // to stderr.
  world_picture::Summary s = picture.summary();
  std::printf("%s: %zu rooms, %zu tiles, %zu ground bodies of %zu convex pieces, %zu outlines -> %s (%d x %d)\n",
              level.c_str(), s.rooms, s.tiles, s.bodies, s.pieces, s.outlines, out.c_str(), picture.width(),
              picture.height());
  return 0;
}
