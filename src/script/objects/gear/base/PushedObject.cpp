/*
 * Switches the friction of a pushed object off and on again without losing its original values.
 * createPhysic records them from the material, and the two setters write either 0 or the recorded
 * numbers.
 */
#include "script/objects/gear/base/PushedObject.h"

#include "script/constants/CallbackTypes.h"

namespace script {

void PushedObject::resetFields() {
  Super::resetFields();
  enableTweener = true;
  body.reset();
  view = nullptr;
  material.reset();
  staticFriction = dynamicFriction = rollingFriction = 0;
  _lockFriction = _lockRollingFriction = false;
}

void PushedObject::createPhysic(const physics::BodyPtr& groundBody) {
  Super::createPhysic(groundBody);
  if (material) {
    // Recorded before any lock writes to the material; reading them while locked would store zeros
    // and lose the originals.
    staticFriction = material->staticFriction();
    dynamicFriction = material->dynamicFriction();
    rollingFriction = material->rollingFriction();
  }
  if (body) tagBody(*body, {CallbackTypes::CAN_SWITCH});
}

void PushedObject::setLockFriction(bool on) {
  if (on == _lockFriction) return;
  _lockFriction = on;
  // The flag is kept even without a material, so the getter still answers what was last set.
  if (!material) return;
  material->setStaticFriction(on ? 0 : staticFriction);
  material->setDynamicFriction(on ? 0 : dynamicFriction);
}

void PushedObject::setLockRollingFriction(bool on) {
  if (on == _lockRollingFriction) return;
  _lockRollingFriction = on;
  if (material) material->setRollingFriction(on ? 0 : rollingFriction);
}

}  // namespace script
