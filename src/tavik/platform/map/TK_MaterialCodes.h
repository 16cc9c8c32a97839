#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace tavik {

// The alphabet of the shape and variant letters of tile codes: "a" to "z" are 0 to 25, "A" to
// "Z" are 26 to 51.
class TK_MaterialCodes {
 public:
  static constexpr std::uint32_t TOTAL_CODES = 52;
  // Returned by getIndex for a text that is not one of the 52 letters.
  static constexpr std::uint32_t NO_INDEX = 0xFFFFFFFFu;

  // The number of a one-letter text; NO_INDEX for anything else (the empty text included).
  static std::uint32_t getIndex(std::string_view code);
  // The letter of a number; the empty text for 52 or more.
  static std::string getCode(std::uint32_t index);
};

}  // namespace tavik
