#pragma once
// STAND-IN for the saw until the game objects land: a still disc of radius 40 px carrying SAW.
#include "tavik/platform/objects/TK_PhysicObject.h"

namespace script {

class Saw : public tavik::TK_PhysicObject {
 public:
  static constexpr const char* QUALIFIED_NAME = "script.objects.gear.Saw";

  void createPhysic(const physics::BodyPtr& groundBody) override;

 protected:
  void createView() override;
};

}  // namespace script
