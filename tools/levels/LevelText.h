#pragma once
#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

// Small text helpers shared by the level checker and the walkthrough reader.
namespace leveltools {

// `s` in double quotes. Built by appending: a literal in front of a temporary string trips a
// false -Wrestrict warning of GCC 12.
inline std::string inQuotes(std::string_view s) {
  std::string out(1, '"');
  out.append(s);
  out += '"';
  return out;
}

// One to `maxDigits` decimal digits and nothing else (no sign, no space).
inline bool allDigits(std::string_view s, std::size_t maxDigits) {
  return !s.empty() && s.size() <= maxDigits && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace leveltools
