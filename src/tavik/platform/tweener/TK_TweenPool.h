#pragma once
#include <cstdint>

#include "tavik/platform/pools/Pooled.h"
#include "tavik/platform/tweener/TK_TweenerBase.h"

namespace tavik {

class TK_Tweener;

// A sub-tweener owned by one game object or a screen fader and stepped by the tweener it is
// attached to (while it is not idle). At the end of each of its updates that finds no record it
// calls its complete callback, raises "TE_allTweensFinished" and becomes idle; an addTween wakes
// it. Pooled: create() and destroy(); a pool made with its constructor is its owner's to free.
class TK_TweenPool : public TK_TweenerBase, public Pooled<TK_TweenPool> {
 public:
  static TK_TweenPool* create();
  // A pool of its owner's, never filed in the free list.
  TK_TweenPool() = default;

  // Detaches the pool, drops its tweens and, for a pool from create(), returns it to the pool.
  void destroy() override;
  bool hasTweener() const { return _tweener != nullptr; }
  TK_Tweener* tweener() const { return _tweener; }

  // engine-internal
  TK_Tweener* _tweener = nullptr;
  TK_TweenPool* next = nullptr;
  TK_TweenPool* prev = nullptr;
  std::uint64_t steppedIn = 0;  // the tweener update that stepped it last

 protected:
  void onTweenAdded() override { paused = false; }
  void afterUpdate() override;

 private:
  bool fromPool_ = false;
};

}  // namespace tavik
