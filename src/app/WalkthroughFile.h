#pragma once
#include <filesystem>

namespace app {

// The check of a --walkthrough FILE before anything runs: a readable file holding a walkthrough
// recording (an XML document whose root element is <level>). Throws runtime::Error naming the
// file and the cause.
class WalkthroughFile {
 public:
  static void check(const std::filesystem::path& path);
};

}  // namespace app
