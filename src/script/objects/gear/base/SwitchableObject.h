#pragma once
// STAND-IN for the base of the switches until the game objects land.
#include "physics/Body.h"
#include "script/objects/base/LevelObject.h"
#include "tavik/platform/objects/TK_PhysicObject.h"

namespace script {

class SwitchableObject : public ObjectClass<SwitchableObject, tavik::TK_PhysicObject> {
 public:
  static constexpr const char* QUALIFIED_NAME = "script.objects.gear.base.SwitchableObject";

  // A body that can switch (hero, box, walking spider) touches the switch's sensor; empty here.
  virtual void collideCallback(physics::Body& contactBody) { (void)contactBody; }
  void switchContact(physics::Body& switcher, Hero*) override { collideCallback(switcher); }
};

}  // namespace script
