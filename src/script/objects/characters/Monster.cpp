// STAND-IN: see Monster.h.
#include "script/objects/characters/Monster.h"

#include "script/constants/CallbackTypes.h"
#include "script/objects/base/StandInParts.h"

namespace script {

void Monster::resetFields() {
  Super::resetFields();
  autoSycnJoints = true;
  hasHorns = false;
  isDead = false;
  deaths = 0;
}

void Monster::createView() { stand_in::picture(*this, 0x7A3FA0, 60, 60); }

void Monster::createPhysic(const physics::BodyPtr&) {
  physics::BodyPtr b = stand_in::body(x(), y(), false, {CallbackTypes::ENEMY});
  stand_in::box(b, 60, 60);
  addBody(b, this);
}

bool Monster::setProperty(std::string_view name, const tavik::PropertyValue& value) {
  static const tavik::PropertyTable<Monster> table{{"hasHorns", &Monster::hasHorns}};
  if (auto stored = table.set(*this, name, value)) return *stored;
  return Super::setProperty(name, value);
}

void Monster::dead() {
  if (isDead) return;
  isDead = true;
  ++deaths;
  setEnableHotUpdate(true);
  removeAllBodies();
  playSound("BlowUp");
}

}  // namespace script
