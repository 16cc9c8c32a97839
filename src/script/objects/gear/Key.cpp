// STAND-IN: see Key.h.
#include "script/objects/gear/Key.h"

#include "script/constants/CallbackTypes.h"
#include "script/objects/base/StandInParts.h"

namespace script {

void Key::constructor() {
  TK_PhysicObject::constructor();
  clip = this;
  flightTo = nullptr;
  collects = 0;
}

void Key::createView() { stand_in::picture(bmdContainer, 0xE0A020, 30, 16); }

void Key::createPhysic(const physics::BodyPtr&) {
  physics::BodyPtr b = stand_in::body(x(), y(), false, {CallbackTypes::COLLECTABLE});
  stand_in::box(b, 30, 30, true);
  addBody(b, this);
}

void Key::collect() {
  ++collects;
  removeAllBodies();
}

}  // namespace script
