#include "app/LevelFile.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "levels/LevelChecker.h"

namespace app {
namespace {

constexpr std::uintmax_t MAX_LEVEL_FILE = 4u << 20;
constexpr std::size_t MAX_LISTED = 20;

}  // namespace

bool readLevelFile(const std::string& path, std::int32_t slot, LevelFile& out, std::string& error) {
  std::error_code ec;
  const std::filesystem::path file(path);
  if (!std::filesystem::is_regular_file(file, ec)) {
    error = "level file " + path + ": no such file";
    return false;
  }
  std::uintmax_t size = std::filesystem::file_size(file, ec);
  if (ec || size > MAX_LEVEL_FILE) {
    error = "level file " + path + (ec ? ": its size cannot be read" : ": larger than 4 MiB, no level document");
    return false;
  }
  std::ifstream in(file, std::ios::binary);
  std::string text(static_cast<std::size_t>(size), '\0');
  if (!in || !in.read(text.data(), static_cast<std::streamsize>(text.size()))) {
    error = "level file " + path + ": cannot be read";
    return false;
  }
  leveltools::CheckResult result = leveltools::checkLevel(text, file.filename().string(), nullptr);
  if (!result.ok()) {
    error = "level file " + path + " is refused:";
    for (std::size_t i = 0; i < result.failures.size() && i < MAX_LISTED; ++i) error += "\n  " + result.failures[i];
    if (result.failures.size() > MAX_LISTED)
      error += "\n  ... and " + std::to_string(result.failures.size() - MAX_LISTED) + " more";
    return false;
  }
  out.path = path;
  out.text = std::move(text);
  out.slot = slot;
  return true;
}

}  // namespace app
