#pragma once
#include "script/objects/gear/base/PushedObject.h"

namespace script {

// The pushable crate: the picture BoxSprite (smoothed) on a dynamic body of mass 6, a 68 px
// square with its corners cut by 3 px around the position, of its own material (elasticity 0,
// static and dynamic friction 0.1, rolling friction 5); BOX and CAN_SWITCH, user data forPushing.
// The hero pushes it and stands on it; it presses buttons and levers like the hero, a spring
// throws it, and one-way platforms carry it from every side. No level variables.
class Box : public ObjectClass<Box, PushedObject> {
 public:
  static constexpr const char* QUALIFIED_NAME = "script.objects.gear.Box";
  static constexpr double SIZE = 68;
  static constexpr double BODY_MASS = 6;
  static constexpr double CORNER = 3;

  void createPhysic(const physics::BodyPtr& groundBody) override;
  const runtime::ClassInfo* getEditorPreview() const override;
  bool solidOnOneWayPlatforms() const override { return true; }

 protected:
  void resetFields() override;
  void createView() override;
};

}  // namespace script
