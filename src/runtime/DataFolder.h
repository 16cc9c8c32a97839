#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace runtime {

// The folder where the program keeps what it writes: $ROLLQUEST_DATA_DIR, else the SDL
// preference path of "rollquest". Created on first use.
class DataFolder {
 public:
  // The folder, or an empty path (with a trace) when it cannot be made.
  static std::filesystem::path root();
  // A subfolder of the root ("dev"), created on demand; empty when it cannot be made.
  static std::filesystem::path sub(std::string_view name);

  // A plain file name made of [A-Za-z0-9._-]: other characters become '_', leading dots become
  // '_', an empty name becomes "_", and the name is cut at 100 characters. Never a path.
  static std::string plainName(std::string_view name);
};

}  // namespace runtime
