#pragma once
#include <cstddef>

#include "runtime/Point.h"

namespace tavik {

// A class-wide pool of plain 2D points (px). A point from create() is the caller's until it gives
// it back with dispose(); pooled points are never freed.
class TK_PointPool {
 public:
  // A pooled or new point at (x, y); the arguments are cut toward zero.
  static runtime::Point* create(double x, double y);
  // Zeroes the point and returns it to the pool; a point already in the pool is ignored.
  static void dispose(runtime::Point* point);
  static std::size_t poolSize();
};

}  // namespace tavik
