#pragma once
// STAND-IN for the key until the game objects land: a sensor carrying COLLECTABLE; collect()
// takes its body away for good; collectToGUI makes `clip`, the picture the HUD adopts, and flies it
// over 45 ticks; openDoor flies it to the door over 35 ticks and lets it go.
#include "runtime/Point.h"
#include "script/objects/base/LevelObject.h"
#include "script/objects/gear/base/ICollectable.h"
#include "tavik/platform/objects/TK_PhysicObject.h"

namespace script {

class Door;

class Key : public ObjectClass<Key, CollectableObject<tavik::TK_PhysicObject>> {
 public:
  static constexpr const char* QUALIFIED_NAME = "script.objects.gear.Key";

  void collect() override;
  void collectedBy(Game& game) override;
  // The flight into the HUD: two points in the space of the clip's new parent, the GUI.
  void collectToGUI(runtime::Point startPos, runtime::Point endPos);
  // The flight to the door: two points in the layer "Dynamic_Front", where the clip now is.
  void openDoor(runtime::Point startPos, runtime::Point endPos);
  void createPhysic(const physics::BodyPtr& groundBody) override;

  tavik::TK_View* clip = nullptr;
  // Where the flight to the door ends, once it started.
  bool flyingToDoor = false;
  runtime::Point doorPos;
  int collects = 0;

 protected:
  void resetFields() override;
  void createView() override;
};

}  // namespace script
