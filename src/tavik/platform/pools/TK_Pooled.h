#pragma once
#include <cstddef>

#include "tavik/platform/pools/TK_FreeList.h"

namespace tavik {

// Base of a pooled class T: a class-wide free list of T, never freed, last in first out. An
// instance enters the list at most once per hand-out, so a second dispose cannot give one
// instance to two holders. T declares `friend class TK_Pooled<T>;` when its constructor is private.
template <class T>
class TK_Pooled {
 public:
  // Free instances in the pool.
  static std::size_t poolSize() { return TK_FreeList<T>::size(); }
  bool isPooled() const { return pooled_; }

 protected:
  // The instance pooled last, or a new one; marked in use.
  static T* takeFromPool() {
    T* item = TK_FreeList<T>::take();
    if (!item) item = new T();
    item->pooled_ = false;
    return item;
  }
  // Files the instance back; false (and nothing done) when it is in the pool already.
  bool returnToPool() {
    if (pooled_) return false;
    pooled_ = true;
    TK_FreeList<T>::put(static_cast<T*>(this));
    return true;
  }

 private:
  bool pooled_ = false;
};

}  // namespace tavik
