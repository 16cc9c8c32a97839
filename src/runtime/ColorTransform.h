#pragma once

namespace runtime {

// Per-channel colour adjustment of a display object: channel' = channel * multiplier + offset,
// on non-premultiplied 0..255 values, alpha included.
struct ColorTransform {
  double redMultiplier = 1, greenMultiplier = 1, blueMultiplier = 1, alphaMultiplier = 1;
  double redOffset = 0, greenOffset = 0, blueOffset = 0, alphaOffset = 0;

  bool isIdentity() const { return *this == ColorTransform{}; }
  // Only the alpha multiplier differs from the identity (drawn as plain alpha, no layer).
  bool alphaOnly() const;
  // This transform applied after `inner` (inner first, then this).
  ColorTransform after(const ColorTransform& inner) const;
  bool operator==(const ColorTransform&) const = default;
};

}  // namespace runtime
