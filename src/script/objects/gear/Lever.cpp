// STAND-IN: see Lever.h.
#include "script/objects/gear/Lever.h"

#include "script/constants/CallbackTypes.h"
#include "script/objects/base/StandInParts.h"

namespace script {

void Lever::constructor() {
  SwitchableObject::constructor();
  touches = 0;
  lastBody = nullptr;
}

void Lever::createView() { stand_in::picture(*this, 0x606060, 10, 60); }

void Lever::createPhysic(const physics::BodyPtr&) {
  physics::BodyPtr b = stand_in::body(x(), y(), false, {CallbackTypes::LEVER});
  stand_in::box(b, 20, 60, true);
  addBody(b, this);
}

}  // namespace script
