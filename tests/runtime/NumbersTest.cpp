/*
 * Pins the conversion of doubles to 32-bit integers: drop the fraction, then wrap modulo 2^32,
 * with NaN and the infinities giving 0.
 */
#include "runtime/Numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(Numbers, CutTowardZeroAndWrap) {
  struct Case { double in; std::int32_t i; std::uint32_t u; };
  // -2.9 cuts to -2, which as unsigned is 4294967296 - 2 = 4294967294.
  const Case cases[] = {
      {2.9, 2, 2},
      {-2.9, -2, 4294967294u},
      {0.0, 0, 0},
      {std::nan(""), 0, 0},
      {std::numeric_limits<double>::infinity(), 0, 0},
      {-std::numeric_limits<double>::infinity(), 0, 0},
      {4294967296.0 + 5.5, 5, 5},
      {2147483648.0, -2147483647 - 1, 2147483648u},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(runtime::toInt32(c.in), c.i) << c.in;
    EXPECT_EQ(runtime::toUint32(c.in), c.u) << c.in;
  }
}
