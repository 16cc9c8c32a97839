/*
 * Turns the command line into a HostOptions value or a single error text, stopping at the first
 * bad argument. Arguments are read left to right; an option that needs a value takes the next
 * argument, and a repeated option keeps its last value. Checks that involve two options wait until
 * the end, because either may come first.
 */
#include "runtime/HostOptions.h"

#include <cerrno>
#include <cstdlib>
#include <string_view>

namespace runtime {
namespace {

// Accepts text only if strtol uses all of it, so "12x" is refused, and writes out only on success.
// Leading blanks and a sign are strtol's to accept: " +5" gives 5.
bool parseCount(const char* text, int min, int max, int& out) {
  if (!text || !*text) return false;
  // strtol reports overflow through errno but does not reset it, so an older error would look like
  // a bad number.
  errno = 0;
  char* end = nullptr;
  long v = std::strtol(text, &end, 10);
  if (errno != 0 || *end != '\0' || v < min || v > max) return false;
  out = static_cast<int>(v);
  return true;
}

}  // namespace

// The ranges in this text repeat the limits that parse() hands to parseCount; change both
// together.
const char* HostOptions::usage() {
  return "usage: rollquest [--headless] [--frames N] [--screenshot PATH] [--level N] [--level-file PATH]\n"
         "                 [--walkthrough FILE] [--scene FILE] [--gpu] [--emulate-os=AND|IOS]\n"
         "  --headless         run without a window (1 frame unless --frames is given)\n"
         "  --frames N         stop after N frames (1..10000000)\n"
         "  --screenshot PATH  write the last frame as a PNG picture\n"
         "  --level N          open level N (1..30)\n"
         "  --level-file PATH  play the level document PATH in place of level N's (authoring)\n"
         "  --walkthrough FILE play a recorded walkthrough\n"
         "  --scene FILE       show a development test scene instead of the game\n"
         "  --gpu              draw the views on the GPU display layer (development)\n"
         "  --emulate-os=AND|IOS  run the shell as on an Android or iOS phone (simulated ads)\n";
}

std::optional<HostOptions> HostOptions::parse(int argc, const char* const* argv, std::string& error) {
  HostOptions o;
  for (int i = 1; i < argc; ++i) {
    // A null entry is read as an empty argument and ends as an unknown option.
    std::string_view arg = argv[i] ? argv[i] : "";
    // Moves i onto the value, so the loop then steps past it. The value is taken even if it looks
    // like an option: "--scene --gpu" asks for a scene named "--gpu".
    auto value = [&](const char*& out) {
      if (i + 1 >= argc || !argv[i + 1] || !*argv[i + 1]) {
        error = std::string(arg) + " needs a value";
        return false;
      }
      out = argv[++i];
      return true;
    };
    const char* v = nullptr;
    if (arg == "--headless") {
      o.headless = true;
    } else if (arg == "--frames") {
      if (!value(v)) return std::nullopt;
      if (!parseCount(v, 1, 10000000, o.frames)) {
        error = std::string("--frames wants a whole number from 1 to 10000000, not \"") + v + "\"";
        return std::nullopt;
      }
    } else if (arg == "--level") {
      if (!value(v)) return std::nullopt;
      if (!parseCount(v, 1, 30, o.level)) {
        error = std::string("--level wants a level number from 1 to 30, not \"") + v + "\"";
        return std::nullopt;
      }
    } else if (arg == "--level-file") {
      if (!value(v)) return std::nullopt;
      o.levelFile = v;
    } else if (arg == "--screenshot") {
      if (!value(v)) return std::nullopt;
      o.screenshot = v;
    } else if (arg == "--walkthrough") {
      if (!value(v)) return std::nullopt;
      o.walkthrough = v;
    } else if (arg == "--gpu") {
      o.gpu = true;
    } else if (arg == "--scene") {
      if (!value(v)) return std::nullopt;
      o.scene = v;
    } else if (arg == "--emulate-os" || arg.rfind("--emulate-os=", 0) == 0) {
      // Both "--emulate-os IOS" and "--emulate-os=IOS" are taken. Nothing after the equals sign
      // gives an empty system, which the check below refuses.
      std::string system;
      if (arg == "--emulate-os") {
        if (!value(v)) return std::nullopt;
        system = v;
      } else {
        system = std::string(arg.substr(std::string_view("--emulate-os=").size()));
      }
      if (system != "AND" && system != "IOS") {
        error = "--emulate-os wants AND or IOS, not \"" + system + "\"";
        return std::nullopt;
      }
      o.emulateOs = system;
    } else {
      error = "unknown option \"" + std::string(arg) + "\"";
      return std::nullopt;
    }
  }
  if (!o.levelFile.empty() && !o.scene.empty()) {
    error = "--level-file plays a level and --scene shows a test scene: give one of them";
    return std::nullopt;
  }
  // 0 can only mean that --frames was not given, since parseCount refuses it there.
  if (o.headless && o.frames == 0) o.frames = 1;
  return o;
}

}  // namespace runtime
