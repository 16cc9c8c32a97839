#pragma once
// STAND-IN for the star until the game objects land: a sensor disc carrying COLLECTABLE;
// collect() takes its body away for good and hides it.
#include "script/objects/gear/base/ICollectable.h"
#include "tavik/platform/objects/TK_PhysicObject.h"

namespace script {

class Star : public tavik::TK_PhysicObject, public ICollectable {
 public:
  static constexpr const char* QUALIFIED_NAME = "script.objects.gear.Star";

  void collect() override;
  void createPhysic(const physics::BodyPtr& groundBody) override;

  int collects = 0;

 protected:
  void constructor() override;
  void createView() override;
};

}  // namespace script
