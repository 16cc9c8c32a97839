#pragma once
#include <cstddef>

#include "runtime/Point.h"
#include "tavik/platform/pools/Pooled.h"

namespace tavik {

// A plain 2D point (px) that lives in TK_PointPool's free list between its uses.
class PooledPoint final : public runtime::Point, public Pooled<PooledPoint> {
 private:
  friend class Pooled<PooledPoint>;
  friend class TK_PointPool;
  PooledPoint() = default;
};

// A class-wide pool of plain 2D points (px). A point from create() is the caller's until it gives
// it back with dispose(); pooled points are never freed.
class TK_PointPool {
 public:
  // A pooled or new point at (x, y); the arguments are cut toward zero.
  static PooledPoint* create(double x, double y);
  // Zeroes the point and returns it to the pool; a point already in the pool is ignored.
  static void dispose(PooledPoint* point);
  static std::size_t poolLength() { return Pooled<PooledPoint>::poolLength(); }
};

}  // namespace tavik
