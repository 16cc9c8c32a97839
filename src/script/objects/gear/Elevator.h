#pragma once
// STAND-IN for the elevator until the game objects land: a still 140 x 30 px platform carrying
// ELEVATOR; activate() reverses its direction (it counts the calls), as does crushing the hero.
#include "script/objects/base/LevelObject.h"
#include "script/objects/gear/base/IActivatable.h"
#include "tavik/platform/objects/TK_PhysicObject.h"

namespace script {

class Elevator : public ObjectClass<Elevator, tavik::TK_PhysicObject>, public IActivatable {
 public:
  static constexpr const char* QUALIFIED_NAME = "script.objects.gear.Elevator";

  void activate() override {
    ++activations;
    goingUp = !goingUp;
  }
  void heroCrushed() override { activate(); }
  void createPhysic(const physics::BodyPtr& groundBody) override;

  int activations = 0;
  bool goingUp = false;

 protected:
  void resetFields() override;
  void createView() override;
};

}  // namespace script
