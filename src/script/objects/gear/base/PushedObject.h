#pragma once
#include <memory>

#include "physics/Body.h"
#include "physics/Material.h"
#include "script/objects/base/LevelObject.h"
#include "tavik/platform/display/views/TK_SpriteView.h"
#include "tavik/platform/objects/TK_PhysicObject.h"

namespace script {

// The base of objects the hero pushes (the box). The subclass makes `body` and `material` (the
// material of the body's shape, its own) in its createPhysic and then calls this base's, which
// records the material's frictions as they are then and adds CAN_SWITCH to the body. The hero's
// push rule zeroes the sliding frictions (static and dynamic) and the rolling friction through
// the two switches while it pushes; the push end rule turns both off again. Tweener on.
class PushedObject : public ObjectClass<PushedObject, tavik::TK_PhysicObject> {
 public:
  static constexpr const char* QUALIFIED_NAME = "script.objects.gear.base.PushedObject";

  // True: the material's static and dynamic friction are 0; false: the values recorded at
  // set-up. Writes the material only when the value changes.
  bool lockFriction() const { return _lockFriction; }
  void setLockFriction(bool on);
  // The same for the rolling friction.
  bool lockRollingFriction() const { return _lockRollingFriction; }
  void setLockRollingFriction(bool on);

  // Records the frictions of `material` and adds CAN_SWITCH to `body` (both made by the subclass).
  void createPhysic(const physics::BodyPtr& groundBody) override;

  physics::BodyPtr body;
  // The frictions of the material as it was made.
  double staticFriction = 0;
  double dynamicFriction = 0;
  double rollingFriction = 0;

 protected:
  void resetFields() override;

  tavik::TK_SpriteView* view = nullptr;
  std::shared_ptr<physics::Material> material;

 private:
  bool _lockFriction = false;
  bool _lockRollingFriction = false;
};

}  // namespace script
