/*
 * Formats a real with std::to_chars after handling the special values by hand, then trims the
 * exponent.
 */
#include "tavik/platform/utils/numberToString.h"

#include <charconv>
#include <cmath>

namespace tavik {

std::string numberToString(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  // Negative zero compares equal too, so it loses its sign.
  if (value == 0) return "0";
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, value);
  std::string text(buf, res.ptr);
  // Exponents without leading zeros ("1e-07" -> "1e-7").
  auto e = text.find('e');
  if (e != std::string::npos) {
    // Skips the "e" and the sign; the loop leaves at least one digit.
    std::size_t digits = e + 2;
    while (digits + 1 < text.size() && text[digits] == '0') text.erase(digits, 1);
  }
  return text;
}

}  // namespace tavik
