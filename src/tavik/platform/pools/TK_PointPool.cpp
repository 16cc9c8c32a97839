#include "tavik/platform/pools/TK_PointPool.h"

#include <unordered_set>

#include "runtime/Numbers.h"
#include "tavik/platform/pools/TK_FreeList.h"

namespace tavik {
namespace {
// Points now in the pool, so that a second dispose cannot hand one point to two holders.
std::unordered_set<runtime::Point*>& pooled() {
  static auto* set = new std::unordered_set<runtime::Point*>();
  return *set;
}
}  // namespace

runtime::Point* TK_PointPool::create(double x, double y) {
  runtime::Point* p = TK_FreeList<runtime::Point>::take();
  if (p) {
    pooled().erase(p);
  } else {
    p = new runtime::Point();
  }
  p->x = runtime::toInt32(x);
  p->y = runtime::toInt32(y);
  return p;
}

void TK_PointPool::dispose(runtime::Point* point) {
  if (!point || !pooled().insert(point).second) return;
  point->x = 0;
  point->y = 0;
  TK_FreeList<runtime::Point>::put(point);
}

std::size_t TK_PointPool::poolSize() { return TK_FreeList<runtime::Point>::size(); }

}  // namespace tavik
