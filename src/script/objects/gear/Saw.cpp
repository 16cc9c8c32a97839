// STAND-IN: see Saw.h.
#include "script/objects/gear/Saw.h"

#include "script/constants/CallbackTypes.h"
#include "script/objects/base/StandInParts.h"

namespace script {

void Saw::createView() { stand_in::picture(bmdContainer, 0xB0B0B0, 80, 80, true); }

void Saw::createPhysic(const physics::BodyPtr&) {
  physics::BodyPtr b = stand_in::body(x(), y(), false, {CallbackTypes::SAW});
  stand_in::disc(b, 40);
  addBody(b, this);
}

}  // namespace script
