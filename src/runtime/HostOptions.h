#pragma once
#include <optional>
#include <string>

namespace runtime {

// The executable's command line: --headless, --frames N, --screenshot PATH, --level N,
// --level-file PATH, --walkthrough FILE, --scene FILE, --gpu, --emulate-os=AND|IOS (options for
// development and headless runs).
struct HostOptions {
  bool headless = false;
  int frames = 0;          // 0: until the application quits (headless: 1)
  std::string screenshot;  // PNG of the last frame, when set
  int level = 0;           // 0: none asked for
  std::string levelFile;   // a level document played in place of slot `level` (slot 1 when 0)
  std::string walkthrough;
  std::string scene;  // a development test scene document, shown instead of the game
  bool gpu = false;   // views drawn by the GPU display layer instead of the display list
  std::string emulateOs;  // "AND" or "IOS": the shell runs as on that phone system; empty: as it is

  // The options, or nothing with `error` set for a bad command line.
  static std::optional<HostOptions> parse(int argc, const char* const* argv, std::string& error);
  static const char* usage();
};

}  // namespace runtime
