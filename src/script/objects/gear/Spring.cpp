// STAND-IN: see Spring.h.
#include "script/objects/gear/Spring.h"

#include <cmath>

#include "script/constants/CallbackTypes.h"
#include "script/objects/base/StandInParts.h"

namespace script {

void Spring::resetFields() {
  Super::resetFields();
  angle = 0;
  power = 900;
  pushes = 0;
  reload_ = 0;
  body.reset();
}

void Spring::createView() { stand_in::picture(*this, 0xC03030, 70, 66); }

void Spring::createPhysic(const physics::BodyPtr&) {
  body = stand_in::body(x(), y(), false, {CallbackTypes::SPRING});
  stand_in::box(body, 64, 66);
  addBody(body);
}

void Spring::springContact(physics::Body& other, const ContactPoint& point) {
  if (!point || reload_ > 0 || !body) return;
  physics::Vec2 local = body->worldToLocal(*point);
  if (std::lround(local.y) != -33 || std::abs(local.x) > 32) return;
  double turn = angle * M_PI / 180;
  physics::Vec2 v = other.velocity();
  v.y = -power * std::cos(turn);
  if (angle != 0) v.x = power * std::sin(turn);
  other.setVelocity(v);
  ++pushes;
  reload_ = RELOAD_TICKS;
  playSound("Spring");
  setEnableHotUpdate(true);
}

void Spring::update() {
  if (reload_ > 0) --reload_;
}

bool Spring::setProperty(std::string_view name, const tavik::PropertyValue& value) {
  static const tavik::PropertyTable<Spring> table{{"angle", &Spring::angle}, {"power", &Spring::power}};
  if (auto stored = table.set(*this, name, value)) return *stored;
  return Super::setProperty(name, value);
}

}  // namespace script
