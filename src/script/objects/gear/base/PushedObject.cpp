// STAND-IN: see PushedObject.h.
#include "script/objects/gear/base/PushedObject.h"

#include "physics/Material.h"
#include "physics/Shape.h"

namespace script {

void PushedObject::resetFields() {
  Super::resetFields();
  body.reset();
  lockFriction_ = lockRollingFriction_ = false;
  staticFriction_ = dynamicFriction_ = rollingFriction_ = 0;
}

void PushedObject::setBody(const physics::BodyPtr& b) {
  body = b;
  if (body->shapes().empty()) return;
  const physics::Material& m = *body->shapes().front()->material();
  staticFriction_ = m.staticFriction();
  dynamicFriction_ = m.dynamicFriction();
  rollingFriction_ = m.rollingFriction();
}

void PushedObject::setLockFriction(bool on) {
  if (on == lockFriction_ || !body) return;
  lockFriction_ = on;
  for (const auto& shape : body->shapes()) {
    shape->material()->setStaticFriction(on ? 0 : staticFriction_);
    shape->material()->setDynamicFriction(on ? 0 : dynamicFriction_);
  }
}

void PushedObject::setLockRollingFriction(bool on) {
  if (on == lockRollingFriction_ || !body) return;
  lockRollingFriction_ = on;
  for (const auto& shape : body->shapes()) shape->material()->setRollingFriction(on ? 0 : rollingFriction_);
}

}  // namespace script
