#pragma once
// STAND-IN for the pushable box until the game objects land: a 60 x 60 px dynamic body carrying
// BOX and CAN_SWITCH, flagged for pushing, with the box's frictions (0.1 dynamic and static, 5
// rolling).
#include "script/objects/gear/base/PushedObject.h"

namespace script {

class Box : public ObjectClass<Box, PushedObject> {
 public:
  static constexpr const char* QUALIFIED_NAME = "script.objects.gear.Box";

  void createPhysic(const physics::BodyPtr& groundBody) override;
  // Boxes meet one-way platforms from every side.
  bool solidOnOneWayPlatforms() const override { return true; }

 protected:
  void createView() override;
};

}  // namespace script
