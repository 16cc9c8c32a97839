#pragma once
// STAND-IN for the door until the game objects land: a closed leaf (DOOR, ground) and, while
// locked, a lock sensor (LOCK) beside it. activate() toggles open and closed: an open door's
// leaf is out of the physics space; the lock sensor goes at the first activation. The hero in
// the lock sensor with a key uses the key: the lock is off at once (KeyUse), the key flies to the
// door and the door opens 60 game ticks later. Level variables: hasLock, opened, horisontal.
#include "physics/Body.h"
#include "script/objects/base/LevelObject.h"
#include "script/objects/gear/base/IActivatable.h"
#include "tavik/platform/objects/TK_PhysicObject.h"

namespace script {

class Door : public ObjectClass<Door, tavik::TK_PhysicObject>, public IActivatable {
 public:
  static constexpr const char* QUALIFIED_NAME = "script.objects.gear.Door";
  // Game ticks from the use of a key to the door's opening.
  static constexpr double OPEN_DELAY = 60;

  void openLock() { hasLock = false; }
  void activate() override;
  bool heroAtLock(Key& key) override;

  bool setProperty(std::string_view name, const tavik::PropertyValue& value) override;
  void createPhysic(const physics::BodyPtr& groundBody) override;

  bool hasLock = false;
  bool opened = false;
  bool horisontal = false;
  int activations = 0;
  physics::BodyPtr leaf;
  physics::BodyPtr lock;

 protected:
  void resetFields() override;
  void createView() override;
};

}  // namespace script
