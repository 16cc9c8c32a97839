#pragma once
#include <cstdint>

namespace runtime {

// A real stored in an integer field: cut toward zero, NaN and infinities give 0,
// values outside the 32-bit range wrap modulo 2^32 (the runtime's integer conversion).
// Values already in range take the inline path; the rest the wrapping one.
std::int32_t wrapToInt32(double v);
std::uint32_t wrapToUint32(double v);

inline std::int32_t toInt32(double v) {
  // False for NaN, so NaN takes the wrapping path too.
  if (v > -2147483649.0 && v < 2147483648.0) return static_cast<std::int32_t>(v);
  return wrapToInt32(v);
}

inline std::uint32_t toUint32(double v) {
  if (v > -1.0 && v < 4294967296.0) return static_cast<std::uint32_t>(v);
  return wrapToUint32(v);
}

}  // namespace runtime
