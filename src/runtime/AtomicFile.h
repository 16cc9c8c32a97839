#pragma once
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace runtime {

// Replaces a file's content all at once: the bytes go to FILE.tmp in the same folder, which is
// synced and renamed over FILE, and the folder is synced. A failure leaves FILE as it was.
class AtomicFile {
 public:
  // True when the new content is on disk; otherwise false with the reason in *error.
  [[nodiscard]] static bool write(const std::filesystem::path& file, std::string_view bytes, std::string* error = nullptr);
  static std::filesystem::path tempPathOf(const std::filesystem::path& file);
  // Moves FILE aside to FILE.bad, or FILE.bad.1, FILE.bad.2, ... (the first name not taken): an
  // earlier kept-aside file is never replaced. The name used, or nothing with the reason in *error.
  [[nodiscard]] static std::optional<std::filesystem::path> keepAside(const std::filesystem::path& file,
                                                        std::string* error = nullptr);

  // Makes the next writes fail after that many bytes, as a full disk would (null: no failure).
  static void failAfterBytesForTests(std::optional<std::size_t> bytes);
  // Runs `hook` in every write once the new content is synced in FILE.tmp and before the rename
  // (null: none): a test kills the process there to show a write cut off at its worst moment.
  static void beforeRenameForTests(void (*hook)());
};

}  // namespace runtime
