/*
 * Loads a level document within a size limit, runs the level checker over it and hands it on only
 * if it passes. Reading errors and checker failures both come back as text in `error`.
 */
#include "app/LevelFile.h"

#include <filesystem>

#include "levels/LevelChecker.h"
#include "runtime/Errors.h"
#include "runtime/Xml.h"

namespace app {
namespace {

constexpr std::size_t MAX_LEVEL_FILE = 4u << 20;
constexpr std::size_t MAX_LISTED = 20;

}  // namespace

bool readLevelFile(const std::string& path, std::int32_t slot, LevelFile& out, std::string& error) {
  const std::filesystem::path file(path);
  std::string text;
  try {
    text = runtime::Xml::readFile(file, MAX_LEVEL_FILE);
  } catch (const runtime::Error& e) {
    error = std::string("level file ") + e.what();
    return false;
  }
  leveltools::CheckResult result = leveltools::checkLevel(text, file.filename().string(), nullptr);
  if (!result.ok()) {
    error = "level file " + path + " is refused:";
    // With 25 failures, 20 are listed and the last line says "... and 5 more".
    for (std::size_t i = 0; i < result.failures.size() && i < MAX_LISTED; ++i) error += "\n  " + result.failures[i];
    if (result.failures.size() > MAX_LISTED)
      error += "\n  ... and " + std::to_string(result.failures.size() - MAX_LISTED) + " more";
    return false;
  }
  // `out` is first written here, so a failed call leaves it as it was.
  out.path = path;
  out.text = std::move(text);
  out.slot = slot;
  return true;
}

}  // namespace app
