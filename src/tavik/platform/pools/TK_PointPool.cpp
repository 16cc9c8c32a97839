/*
 * Hands out whole-number points from a shared free list; after dispose() the object may come back
 * from create() for another caller.
 */
#include "tavik/platform/pools/TK_PointPool.h"

#include "runtime/Numbers.h"

namespace tavik {

PooledPoint* TK_PointPool::create(double x, double y) {
  return PooledPoint::acquire([&](PooledPoint& p) {
    p.x = runtime::toInt32(x);
    p.y = runtime::toInt32(y);
  });
}

void TK_PointPool::dispose(PooledPoint* point) {
  if (!point || point->isPooled()) return;
  point->x = 0;
  point->y = 0;
  point->release();
}

}  // namespace tavik
