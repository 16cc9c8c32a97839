#pragma once
// STAND-IN for the base of the pushable box until the game objects land: its body and the two
// friction locks the hero and the collision rules set.
#include "physics/Body.h"
#include "script/objects/base/LevelObject.h"
#include "tavik/platform/objects/TK_PhysicObject.h"

namespace script {

class PushedObject : public ObjectClass<PushedObject, tavik::TK_PhysicObject> {
 public:
  static constexpr const char* QUALIFIED_NAME = "script.objects.gear.base.PushedObject";

  // True: the body's static and dynamic friction are 0; false: the values it was built with.
  // Changes only when the value changes.
  bool lockFriction() const { return lockFriction_; }
  void setLockFriction(bool on);
  bool lockRollingFriction() const { return lockRollingFriction_; }
  void setLockRollingFriction(bool on);

  physics::BodyPtr body;

 protected:
  void resetFields() override;
  // Keeps the body and reads its friction values.
  void setBody(const physics::BodyPtr& b);

 private:
  bool lockFriction_ = false;
  bool lockRollingFriction_ = false;
  double staticFriction_ = 0, dynamicFriction_ = 0, rollingFriction_ = 0;
};

}  // namespace script
