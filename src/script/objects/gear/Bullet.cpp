// STAND-IN: see Bullet.h.
#include "script/objects/gear/Bullet.h"

#include "script/constants/CallbackTypes.h"
#include "script/objects/base/StandInParts.h"

namespace script {

void Bullet::resetFields() {
  Super::resetFields();
  collides = 0;
}

void Bullet::createView() { stand_in::picture(*this, 0x50C040, 16, 16, true); }

void Bullet::createPhysic(const physics::BodyPtr&) {
  physics::BodyPtr b = stand_in::body(x(), y(), false, {CallbackTypes::BULLET});
  stand_in::disc(b, 8);
  addBody(b, this);
}

void Bullet::onCollide() {
  if (collides++ > 0) return;
  removeAllBodies();
  playSoundEffect("SpitEffect");
}

}  // namespace script
