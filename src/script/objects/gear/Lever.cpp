// STAND-IN: see Lever.h.
#include "script/objects/gear/Lever.h"

#include "script/constants/CallbackTypes.h"
#include "script/objects/base/StandInParts.h"
#include "script/objects/characters/Hero.h"

namespace script {

void Lever::resetFields() {
  Super::resetFields();
  touches = 0;
  lastBody = nullptr;
}

void Lever::createView() { stand_in::picture(*this, 0x606060, 10, 60); }

void Lever::createPhysic(const physics::BodyPtr&) {
  physics::BodyPtr b = stand_in::body(x(), y(), false, {CallbackTypes::LEVER});
  stand_in::box(b, 20, 60, true);
  addBody(b, this);
}

void Lever::switchContact(physics::Body& switcher, Hero* hero) {
  Super::switchContact(switcher, hero);
  if (hero) hero->onTheLever = true;
}

}  // namespace script
