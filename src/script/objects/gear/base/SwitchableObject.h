#pragma once
#include "physics/Body.h"
#include "script/objects/base/LevelObject.h"
#include "tavik/platform/objects/TK_PhysicObject.h"

namespace script {

// The base of the switches that a switching body (one carrying CAN_SWITCH: the hero, a box, a
// walking spider) works by touching their LEVER sensor: the lever rule calls collideCallback with
// that body every step the two overlap.
class SwitchableObject : public ObjectClass<SwitchableObject, tavik::TK_PhysicObject> {
 public:
  static constexpr const char* QUALIFIED_NAME = "script.objects.gear.base.SwitchableObject";

  // A switching body touches the switch's sensor; nothing happens here.
  virtual void collideCallback(physics::Body& contactBody) { (void)contactBody; }
  void switchContact(physics::Body& switcher, Hero*) override { collideCallback(switcher); }
};

}  // namespace script
