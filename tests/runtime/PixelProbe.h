/*
 * Lets the render tests read one pixel of a cairo surface and compare it with an expected colour,
 * reporting both values in hex on a mismatch.
 */
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "runtime/PixelOps.h"

// Compares two 0xAARRGGBB colours channel by channel (software blending rounds by up to 2).
inline ::testing::AssertionResult samePixel(std::uint32_t actual, std::uint32_t expected, int tolerance = 2) {
  for (int shift = 0; shift < 32; shift += 8) {
    int a = static_cast<int>((actual >> shift) & 0xFF), e = static_cast<int>((expected >> shift) & 0xFF);
    // The tolerance holds for each channel alone, so four channels each off by 2 still pass.
    if (std::abs(a - e) > tolerance) {
      char buf[64];
      std::snprintf(buf, sizeof buf, "pixel %08X, expected %08X", actual, expected);
      return ::testing::AssertionFailure() << buf;
    }
  }
  return ::testing::AssertionSuccess();
}

inline std::uint32_t pixelAt(cairo_surface_t* s, int x, int y) { return runtime::PixelOps::readPixel(s, x, y); }
