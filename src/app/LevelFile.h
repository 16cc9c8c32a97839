#pragma once
#include <cstdint>
#include <string>

namespace app {

// A level document given with --level-file, read and checked before anything else starts, so
// that a refused document ends the run (status 2) before the game touches any store.
struct LevelFile {
  std::string path;
  std::string text;    // the document, to be played in place of slot `slot`'s
  std::int32_t slot = 1;
};

// Reads the file (at most 4 MiB) and checks it by the rules of every level document (the
// level checker's form and invariants). False, with `error` naming the file and listing each
// fault on its own line, when it cannot be read or is refused.
bool readLevelFile(const std::string& path, std::int32_t slot, LevelFile& out, std::string& error);

}  // namespace app
