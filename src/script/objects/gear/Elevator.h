#pragma once
// STAND-IN for the elevator until the game objects land: a still 140 x 30 px platform carrying
// ELEVATOR; activate() reverses its direction (it counts the calls).
#include "tavik/platform/objects/TK_PhysicObject.h"

namespace script {

class Elevator : public tavik::TK_PhysicObject {
 public:
  static constexpr const char* QUALIFIED_NAME = "script.objects.gear.Elevator";

  void activate() {
    ++activations;
    goingUp = !goingUp;
  }
  void createPhysic(const physics::BodyPtr& groundBody) override;

  int activations = 0;
  bool goingUp = false;

 protected:
  void constructor() override;
  void createView() override;
};

}  // namespace script
