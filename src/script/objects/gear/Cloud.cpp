// STAND-IN: see Cloud.h.
#include "script/objects/gear/Cloud.h"

#include "script/constants/CallbackTypes.h"
#include "script/constants/Friction.h"
#include "script/objects/base/StandInParts.h"
#include "script/objects/characters/Hero.h"
#include "tavik/platform/objects/BodyUserData.h"

namespace script {

void Cloud::resetFields() {
  Super::resetFields();
  isDetonated = false;
  detonations = 0;
}

void Cloud::createView() {
  stand_in::picture(*this, 0xF0F0F0, 140, 30, false, -25);
}

void Cloud::createPhysic(const physics::BodyPtr&) {
  physics::BodyPtr b = stand_in::body(x(), y(), false, {CallbackTypes::CLOUD, CallbackTypes::ONE_WAY_PLATFORM});
  b->addBox(140, 30, {0, -25}, Friction::GROUND());
  tavik::body_data::set(*b, tavik::body_data::IS_CLOUD, true);
  addBody(b, this);
}

void Cloud::heroOnCloud(Hero& hero) {
  if (y() - hero.y() > 60 && !isDetonated) detonate();
}

}  // namespace script
