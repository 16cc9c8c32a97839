#pragma once
#include <filesystem>
#include <string>

namespace runtime {

// Where shipped files are read from: $ROLLQUEST_ASSETS, else the "assets" folder next to the
// executable, else ./assets. Relative names only ("art/HeroBody.svg"); a name that would leave
// the folder (absolute, or with "..") gives an empty path.
class AssetPaths {
 public:
  static std::filesystem::path root();
  static std::filesystem::path resolve(const std::string& relative);
  // Overrides the root (tests); an empty path restores the default search.
  static void setRootForTests(const std::filesystem::path& root);
};

}  // namespace runtime
