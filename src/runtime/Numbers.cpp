/*
 * Wraps by fmod, then lifts negative remainders: -1 becomes 4294967295, which the signed version
 * casts back to -1.
 */
#include "runtime/Numbers.h"

#include <cmath>

namespace runtime {

std::uint32_t wrapToUint32(double v) {
  if (!std::isfinite(v)) return 0;
  double t = std::trunc(v);
  double m = std::fmod(t, 4294967296.0);
  if (m < 0) m += 4294967296.0;
  return static_cast<std::uint32_t>(m);
}

std::int32_t wrapToInt32(double v) { return static_cast<std::int32_t>(wrapToUint32(v)); }

}  // namespace runtime
