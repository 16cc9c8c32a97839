// STAND-IN: see Star.h.
#include "script/objects/gear/Star.h"

#include "script/constants/CallbackTypes.h"
#include "script/objects/base/StandInParts.h"

namespace script {

void Star::constructor() {
  TK_PhysicObject::constructor();
  collects = 0;
}

void Star::createView() { stand_in::picture(bmdContainer, 0xFFE040, 40, 40, true); }

void Star::createPhysic(const physics::BodyPtr&) {
  physics::BodyPtr b = stand_in::body(x(), y(), false, {CallbackTypes::COLLECTABLE});
  stand_in::disc(b, 20, true);
  addBody(b, this);
}

void Star::collect() {
  ++collects;
  removeAllBodies();
  setAlpha(0);
}

}  // namespace script
