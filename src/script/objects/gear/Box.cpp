// STAND-IN: see Box.h.
#include "script/objects/gear/Box.h"

#include "physics/Material.h"
#include "script/constants/CallbackTypes.h"
#include "script/constants/Friction.h"
#include "script/objects/base/StandInParts.h"
#include "tavik/platform/objects/BodyUserData.h"

namespace script {

void Box::createView() { stand_in::picture(*this, 0xB07840, 60, 60); }

void Box::createPhysic(const physics::BodyPtr&) {
  physics::BodyPtr b = stand_in::body(x(), y(), true, {CallbackTypes::BOX, CallbackTypes::CAN_SWITCH});
  b->addBox(60, 60, {}, physics::Material::create(0, Friction::BOX_DYNAMIC_FRICTION, Friction::BOX_DYNAMIC_FRICTION, 1,
                                                   Friction::BOX_ROLLING_FRICTION));
  tavik::body_data::set(*b, tavik::body_data::FOR_PUSHING, true);
  addBody(b, this);
  setBody(b);
}

}  // namespace script
