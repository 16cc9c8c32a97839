#pragma once
// STAND-IN for the key until the game objects land: a sensor carrying COLLECTABLE; collect()
// takes its body away for good; `clip` is the picture the HUD flies; openDoor records the door.
#include "script/objects/gear/base/ICollectable.h"
#include "tavik/platform/objects/TK_PhysicObject.h"

namespace script {

class Door;

class Key : public CollectableObject<tavik::TK_PhysicObject> {
 public:
  static constexpr const char* QUALIFIED_NAME = "script.objects.gear.Key";

  void collect() override;
  // The key's flight to the door, started by the HUD.
  void openDoor(Door* door) { flightTo = door; }
  void createPhysic(const physics::BodyPtr& groundBody) override;

  tavik::TK_View* clip = nullptr;
  Door* flightTo = nullptr;
  int collects = 0;

 protected:
  void constructor() override;
  void createView() override;
};

}  // namespace script
