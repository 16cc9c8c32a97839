// STAND-IN: see Elevator.h.
#include "script/objects/gear/Elevator.h"

#include "script/constants/CallbackTypes.h"
#include "script/objects/base/StandInParts.h"

namespace script {

void Elevator::resetFields() {
  Super::resetFields();
  activations = 0;
  goingUp = false;
}

void Elevator::createView() { stand_in::picture(*this, 0x707080, 140, 30); }

void Elevator::createPhysic(const physics::BodyPtr&) {
  physics::BodyPtr b = stand_in::body(x(), y(), false, {CallbackTypes::ELEVATOR});
  stand_in::box(b, 140, 30);
  addBody(b, this);
}

}  // namespace script
