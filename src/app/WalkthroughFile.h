#pragma once
#include <filesystem>
#include <string>

namespace app {

// The check of a --walkthrough FILE before anything runs: a readable file of at most 4 MiB
// holding a walkthrough recording (an XML document whose root element is <level>, as the
// walkthrough recorder writes it) or a walkthrough in the text form (frame ranges of held keys,
// tools/levels/WalkthroughText.h), which is compiled into a recording. Both throw runtime::Error
// naming the file and the cause (for a text, its line).
class WalkthroughFile {
 public:
  static void check(const std::filesystem::path& path);
  // The checked recording's text (compiled from the text form).
  static std::string read(const std::filesystem::path& path);
};

}  // namespace app
