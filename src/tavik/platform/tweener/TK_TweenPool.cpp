/*
 * Readies pools for use and retires them: an update that ends with no record left finishes the
 * work and idles the pool, while destroy() detaches it before dropping its tweens.
 */
#include "tavik/platform/tweener/TK_TweenPool.h"

#include "tavik/platform/tweener/TK_Tweener.h"

namespace tavik {

TK_TweenPool* TK_TweenPool::create() {
  return acquire([](TK_TweenPool& pool) {
    pool.fromPool_ = true;
    pool.paused = false;
    pool._fastMode = false;
  });
}

void TK_TweenPool::afterUpdate() {
  if (objectList.firstItem) return;
  if (!finishWork()) return;
  paused = true;
}

void TK_TweenPool::destroy() {
  if (_tweener) _tweener->removePool(this);
  paused = true;
  prev = nullptr;
  TK_TweenerBase::destroy();
  if (fromPool_) release();
}

}  // namespace tavik
