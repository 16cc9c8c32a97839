#pragma once
#include <cstdint>

namespace runtime {

// A real stored in an integer field: cut toward zero, NaN and infinities give 0,
// values outside the 32-bit range wrap modulo 2^32 (the runtime's integer conversion).
std::int32_t toInt32(double v);
std::uint32_t toUint32(double v);

}  // namespace runtime
