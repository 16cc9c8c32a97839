// STAND-IN: see CheckPoint.h.
#include "script/objects/gear/CheckPoint.h"

#include "script/constants/CallbackTypes.h"
#include "script/objects/base/StandInParts.h"
#include "tavik/platform/media/TK_SoundPlayer.h"

namespace script {

void CheckPoint::constructor() {
  TK_PhysicObject::constructor();
  active = false;
}

void CheckPoint::createView() { stand_in::picture(bmdContainer, 0x3070E0, 12, 100); }

void CheckPoint::createPhysic(const physics::BodyPtr&) {
  physics::BodyPtr b = stand_in::body(x(), y(), false, {CallbackTypes::CHECK_POINT});
  stand_in::box(b, 40, 100, true);
  addBody(b, this);
}

bool CheckPoint::setProperty(std::string_view name, const tavik::PropertyValue& value) {
  static const tavik::PropertyTable<CheckPoint> table{{"active", &CheckPoint::active}};
  if (auto stored = table.set(*this, name, value)) return *stored;
  return TK_PhysicObject::setProperty(name, value);
}

void CheckPoint::activate() {
  active = true;
  tavik::TK_SoundPlayer::play("CheckPoint");
}

}  // namespace script
