#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace runtime {

// Stands in for a save-file dialog in development features (walkthrough recordings): writes the
// file under the data folder's "dev" subfolder with the suggested name made plain (no folders).
class DevFileSaver {
 public:
  // The path written, or null (with a trace) when it could not be written.
  static std::optional<std::filesystem::path> save(std::string_view suggestedName, std::string_view contents);
};

}  // namespace runtime
