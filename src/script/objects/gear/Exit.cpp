// STAND-IN: see Exit.h.
#include "script/objects/gear/Exit.h"

#include "script/constants/CallbackTypes.h"
#include "script/objects/base/StandInParts.h"

namespace script {

void Exit::constructor() {
  TK_PhysicObject::constructor();
  isOpened = false;
  stars_ = 5;
}

void Exit::createView() { stand_in::picture(bmdContainer, 0x404040, 80, 120); }

void Exit::createPhysic(const physics::BodyPtr&) {
  physics::BodyPtr b = stand_in::body(x(), y(), false, {CallbackTypes::EXIT});
  stand_in::box(b, 60, 100, true);
  addBody(b, this);
}

void Exit::onObjectCreated() {
  if (stars_ == 0) isOpened = true;
}

void Exit::setStars(std::uint32_t value) {
  if (stars_ == 0) return;
  stars_ = value;
  if (stars_ == 0) isOpened = true;
}

bool Exit::setProperty(std::string_view name, const tavik::PropertyValue& value) {
  static const tavik::PropertyTable<Exit> table{{"stars", &Exit::stars_}};
  if (auto stored = table.set(*this, name, value)) return *stored;
  return TK_PhysicObject::setProperty(name, value);
}

}  // namespace script
