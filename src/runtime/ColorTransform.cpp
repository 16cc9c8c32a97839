/*
 * Combines colour transforms and detects those that change nothing but alpha.
 */
#include "runtime/ColorTransform.h"

namespace runtime {

bool ColorTransform::alphaOnly() const {
  // With the multiplier neutralised in a copy, any remaining difference, an alpha offset included,
  // makes the answer false.
  ColorTransform t = *this;
  t.alphaMultiplier = 1;
  return t.isIdentity();
}

ColorTransform ColorTransform::after(const ColorTransform& in) const {
  ColorTransform r;
  r.redMultiplier = in.redMultiplier * redMultiplier;
  r.greenMultiplier = in.greenMultiplier * greenMultiplier;
  r.blueMultiplier = in.blueMultiplier * blueMultiplier;
  r.alphaMultiplier = in.alphaMultiplier * alphaMultiplier;
  // The inner offset is scaled too: inner offset 10, multiplier 0.5 and offset 20 give 25.
  r.redOffset = in.redOffset * redMultiplier + redOffset;
  r.greenOffset = in.greenOffset * greenMultiplier + greenOffset;
  r.blueOffset = in.blueOffset * blueMultiplier + blueOffset;
  r.alphaOffset = in.alphaOffset * alphaMultiplier + alphaOffset;
  return r;
}

}  // namespace runtime
