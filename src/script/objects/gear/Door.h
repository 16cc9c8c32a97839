#pragma once
// STAND-IN for the door until the game objects land: a closed leaf (DOOR, ground) and, while
// locked, a lock sensor (LOCK) beside it. activate() toggles open and closed: an open door's
// leaf is out of the physics space; the lock sensor goes at the first activation. Level
// variables: hasLock, opened, horisontal.
#include "physics/Body.h"
#include "tavik/platform/objects/TK_PhysicObject.h"

namespace script {

class Door : public tavik::TK_PhysicObject {
 public:
  static constexpr const char* QUALIFIED_NAME = "script.objects.gear.Door";

  void openLock() { hasLock = false; }
  void activate();

  bool setProperty(std::string_view name, const tavik::PropertyValue& value) override;
  void createPhysic(const physics::BodyPtr& groundBody) override;

  bool hasLock = false;
  bool opened = false;
  bool horisontal = false;
  int activations = 0;
  physics::BodyPtr leaf;
  physics::BodyPtr lock;

 protected:
  void constructor() override;
  void createView() override;
};

}  // namespace script
