#pragma once
#include <cstddef>

#include "tavik/platform/data/TK_IntrusiveList.h"
#include "tavik/platform/data/TK_ListLinks.h"
#include "tavik/platform/pools/TK_FreeList.h"

namespace tavik {

class TK_JointAxis;

// A game object's joint axes, linked through the axes' own `next`, `prev` and `list`. Pooled:
// create() and dispose(); emptying it disposes the joint of every axis, which takes the joint's
// axes out of both objects' lists.
template <class JointAxis>
class TK_JointsListOf final
    : public TK_IntrusiveList<TK_JointsListOf<JointAxis>, JointAxis, TK_BackRefLinks<TK_NoFlag, true>> {
 public:
  static TK_JointsListOf* create() {
    TK_JointsListOf* list = TK_FreeList<TK_JointsListOf>::take();
    if (!list) list = new TK_JointsListOf();
    list->disposed_ = false;
    return list;
  }

  // removeAll(), then back to the pool; a second dispose does nothing.
  void dispose() {
    if (disposed_) return;
    removeAll();
    disposed_ = true;
    TK_FreeList<TK_JointsListOf>::put(this);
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

  static std::size_t poolSize() { return TK_FreeList<TK_JointsListOf>::size(); }

 private:
  TK_JointsListOf() = default;
  bool disposed_ = false;
};

using TK_JointsList = TK_JointsListOf<TK_JointAxis>;

}  // namespace tavik
