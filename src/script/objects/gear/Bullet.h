#pragma once
// STAND-IN for the spitter's bullet until the game objects land: a small body carrying BULLET
// that flies at the velocity it is given (no gravity); `onCollide` takes its body away once. A
// bullet bursts on what it hits, and on another bullet that hits it.
#include "script/objects/base/GameObjectWithSound.h"

namespace script {

class Bullet : public ObjectClass<Bullet, GameObjectWithSound> {
 public:
  static constexpr const char* QUALIFIED_NAME = "script.objects.gear.Bullet";

  void onCollide();
  void bulletHit(const ContactPoint&) override { onCollide(); }
  void createPhysic(const physics::BodyPtr& groundBody) override;
  void onObjectCreated() override { setEnableHotUpdate(true); }

  int collides = 0;

 protected:
  void resetFields() override;
  void createView() override;
};

}  // namespace script
