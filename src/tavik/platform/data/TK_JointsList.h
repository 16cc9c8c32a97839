#pragma once
#include <cstddef>

#include "tavik/platform/data/TK_IntrusiveList.h"
#include "tavik/platform/data/TK_ListLinks.h"
#include "tavik/platform/pools/Pooled.h"

namespace tavik {

class TK_JointAxis;

// A game object's joint axes, linked through the axes' own `next`, `prev` and `list`. Pooled:
// create() and dispose(); emptying it disposes the joint of every axis, which takes the joint's
// axes out of both objects' lists.
template <class JointAxis>
class TK_JointsListOf final
    : public TK_IntrusiveList<TK_JointsListOf<JointAxis>, JointAxis, TK_BackRefLinks<TK_NoFlag, true>>,
      public Pooled<TK_JointsListOf<JointAxis>> {
 public:
  static TK_JointsListOf* create() {
    return TK_JointsListOf::acquire();
  }

  // removeAll(), then back to the pool; a second dispose does nothing.
  void dispose() {
    if (this->isPooled()) return;
    removeAll();
    this->release();
  }

  void removeAll() {
    this->drain([](JointAxis* axis) {
      if (auto* joint = axis->joint) {
        joint->dispose();
      } else {
        TK_JointsListOf::resetItem(axis);
      }
    });
  }

 private:
  friend class Pooled<TK_JointsListOf>;
  TK_JointsListOf() = default;
};

using TK_JointsList = TK_JointsListOf<TK_JointAxis>;

}  // namespace tavik
