/*
 * Finds the writable data folder, makes it and its subfolders when needed, and turns arbitrary
 * text into plain file names. Failure is reported as an empty path, which callers must check for.
 */
#include "runtime/DataFolder.h"

#include <SDL.h>

#include <cstdlib>

#include "runtime/Log.h"

namespace runtime {
namespace {
// The folder, made when missing; empty (with a trace) when it cannot be made.
std::filesystem::path ensureFolder(const std::filesystem::path& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  // Judged by the result, since create_directories also returns false for a folder that already
  // exists.
  if (!std::filesystem::is_directory(dir, ec)) {
    trace("DataFolder: cannot make the folder " + dir.string());
    return {};
  }
  return dir;
}
}  // namespace

std::filesystem::path DataFolder::root() {
  std::filesystem::path dir;
  // A variable that is set but empty counts as unset.
  if (const char* env = std::getenv("ROLLQUEST_DATA_DIR"); env && *env) {
    dir = env;
  } else if (char* pref = SDL_GetPrefPath("", "rollquest")) {
    dir = pref;
    SDL_free(pref);
  } else {
    trace(std::string("DataFolder: no preference path: ") + SDL_GetError());
    return {};
  }
  return ensureFolder(dir);
}

std::filesystem::path DataFolder::sub(std::string_view name) {
  std::filesystem::path base = root();
  if (base.empty()) return {};
  return ensureFolder(base / plainName(name));
}

std::string DataFolder::plainName(std::string_view name) {
  std::string out;
  for (char c : name.substr(0, 100)) {
    bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
              c == '-';
    // Works on bytes, so a two-byte UTF-8 letter becomes two underscores.
    out += ok ? c : '_';
  }
  // Stops at the first other character: ".." becomes "__", while "a.b" stays as it is.
  for (char& c : out) {
    if (c != '.') break;
    c = '_';
  }
  return out.empty() ? "_" : out;
}

}  // namespace runtime
