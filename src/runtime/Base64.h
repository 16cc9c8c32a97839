#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace runtime {

// Standard Base64 (RFC 4648 alphabet, '=' padding). Bytes travel in std::string.
class Base64 {
 public:
  static std::string encode(std::string_view bytes);
  // Skips ASCII whitespace; padding may be left out. Null on any other character outside the
  // alphabet, on misplaced padding or on a dangling single character.
  static std::optional<std::string> decode(std::string_view text);
};

}  // namespace runtime
