/*
 * Converts between the single letters of tile codes and their numbers, without any state. The two
 * directions mirror each other: 'C' gives 2 + 26 = 28, and 28 gives 'C' again.
 */
#include "tavik/platform/map/TK_MaterialCodes.h"

namespace tavik {

std::uint32_t TK_MaterialCodes::getIndex(std::string_view code) {
  if (code.size() != 1) return NO_INDEX;
  char c = code[0];
  if (c >= 'a' && c <= 'z') return static_cast<std::uint32_t>(c - 'a');
  if (c >= 'A' && c <= 'Z') return static_cast<std::uint32_t>(c - 'A') + 26;
  return NO_INDEX;
}

std::string TK_MaterialCodes::getCode(std::uint32_t index) {
  if (index < 26) return std::string(1, static_cast<char>('a' + index));
  if (index < TOTAL_CODES) return std::string(1, static_cast<char>('A' + (index - 26)));
  return {};
}

}  // namespace tavik
