/*
 * Finds the folder shipped files are read from and joins relative names onto it. A non-empty
 * override wins on each call; otherwise the search runs once and its result is kept for the life
 * of the process, so a later change of the environment variable goes unnoticed.
 */
#include "runtime/AssetPaths.h"

#include <SDL.h>

#include <cstdlib>

#include "runtime/ProcessState.h"

namespace runtime {
namespace {
std::filesystem::path& overrideRoot() {
  static auto* p = new std::filesystem::path();
  return *p;
}

std::filesystem::path findRoot() {
  if (const char* env = std::getenv("ROLLQUEST_ASSETS"); env && *env) return env;
  if (char* base = SDL_GetBasePath()) {
    std::filesystem::path p = std::filesystem::path(base) / "assets";
    SDL_free(base);
    std::error_code ec;
    if (std::filesystem::is_directory(p, ec)) return p;
  }
  return std::filesystem::path("assets");
}
}  // namespace

std::filesystem::path AssetPaths::root() {
  if (!overrideRoot().empty()) return overrideRoot();
  static const std::filesystem::path found = findRoot();
  return found;
}

std::filesystem::path AssetPaths::resolve(const std::string& relative) {
  std::filesystem::path rel(relative);
  if (rel.empty() || rel.is_absolute() || rel.has_root_name()) return {};
  // Whole components are compared, so "art/a..b.svg" passes while "art/../x.svg" gives an empty
  // path.
  for (const auto& part : rel)
    if (part == "..") return {};
  return root() / rel;
}

void AssetPaths::setRootForTests(const std::filesystem::path& r) { overrideRoot() = r; }

namespace {
[[maybe_unused]] const bool resetRegistered =
    ProcessState::addReset(ProcessState::Layer::Runtime, [] { overrideRoot().clear(); });
}  // namespace

}  // namespace runtime
