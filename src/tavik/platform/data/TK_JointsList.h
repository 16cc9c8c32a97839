#pragma once
#include <cstddef>

#include "tavik/platform/data/IntrusiveList.h"
#include "tavik/platform/data/ListLinks.h"
#include "tavik/platform/pools/Pooled.h"

namespace tavik {

class TK_JointAxis;

// A game object's joint axes, linked through the axes' own `next`, `prev` and `list`. Pooled:
// create() and dispose(); emptying it disposes the joint of every axis, which takes the joint's
// axes out of both objects' lists.
template <class JointAxis>
class JointsListOf final
    : public IntrusiveList<JointsListOf<JointAxis>, JointAxis, BackRefLinks<NoFlag, true>>,
      public Pooled<JointsListOf<JointAxis>> {
 public:
  static JointsListOf* create() {
    return JointsListOf::acquire();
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
        JointsListOf::resetItem(axis);
      }
    });
  }

 private:
  friend class Pooled<JointsListOf>;
  JointsListOf() = default;
};

using TK_JointsList = JointsListOf<TK_JointAxis>;

}  // namespace tavik
