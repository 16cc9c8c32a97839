#pragma once
#include "tavik/platform/data/TK_JointsList.h"
#include "tavik/platform/pools/Pooled.h"

namespace tavik {

class TK_GameObject;
class TK_Joint;

// One end of a joint as it sits in an object's joints list: `object` is the object at the OTHER
// end. Pooled: create() (fields as left) and dispose() (every field cleared).
class TK_JointAxis : public Pooled<TK_JointAxis> {
 public:
  static TK_JointAxis* create();
  void constructor(TK_Joint* joint, TK_GameObject* object);
  void dispose();

  TK_GameObject* object = nullptr;
  TK_Joint* joint = nullptr;
  TK_JointsList* list = nullptr;
  TK_JointAxis* next = nullptr;
  TK_JointAxis* prev = nullptr;

 private:
  friend class Pooled<TK_JointAxis>;
  TK_JointAxis() = default;
};

}  // namespace tavik
