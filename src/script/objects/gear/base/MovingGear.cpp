/*
 * Drives a body back and forth between two ends by setting its velocity. onObjectCreated turns the
 * edge variables into absolute ends once; after that each update either counts down a pause, or
 * adjusts the speed and then moves on or starts a pause. A subclass has to set actualWidth or
 * actualHeight before onObjectCreated and make the body with makeBody.
 */
#include "script/objects/gear/base/MovingGear.h"

#include "runtime/Numbers.h"
#include "tavik/platform/math/TK_Math.h"

namespace script {

void MovingGear::resetFields() {
  Super::resetFields();
  enableUpdate = true;
  autoSycnJoints = true;
  maxSpeed = 100;
  edgeDelay = 0;
  invertDirection = false;
  enableBraking = false;
  body.reset();
  delay = 0;
  currentSpeed = 0;
  reverse = false;
  actualWidth = actualHeight = 0;
  leftEdge_ = rightEdge_ = 0;
  isVertical_ = false;
  enableMovement_ = true;
  endsSet_ = false;
}

bool MovingGear::setProperty(std::string_view name, const tavik::PropertyValue& value) {
  static const tavik::PropertyTable<MovingGear> table{
      {"maxSpeed", &MovingGear::maxSpeed},
      {"edgeDelay", &MovingGear::edgeDelay},
      {"invertDirection", &MovingGear::invertDirection},
      {"enableBraking", &MovingGear::enableBraking},
      {"leftEdge", &MovingGear::setLeftEdge},
      {"rightEdge", &MovingGear::setRightEdge},
      {"isVertical", &MovingGear::setIsVertical},
      {"enableMovement", &MovingGear::setEnableMovement},
  };
  if (auto stored = table.set(*this, name, value)) return *stored;
  return Super::setProperty(name, value);
}

physics::BodyPtr MovingGear::makeBody() {
  body = physics::Body::create(physics::BodyType::Dynamic);
  body->setAllowMovement(false);
  body->setAllowRotation(false);
  body->setPosition({x(), y()});
  addBody(body, this);
  return body;
}

void MovingGear::onObjectCreated() {
  // With movement off the edges stay distances and endsSet_ stays false, so they must not be used
  // as positions.
  if (!enableMovement_) return;
  const std::int32_t p = runtime::toInt32(isVertical_ ? y() : x());
  const std::int32_t h = (isVertical_ ? actualHeight : actualWidth) / 2;
  // Example: at x 500 with width 90 and rightEdge 145, h is 45 and the right end 600. A leftEdge
  // of 35 is not above 45, so the left end stays at 500.
  const std::int32_t right = rightEdge_ > h ? p + (rightEdge_ - h) : p;
  const std::int32_t left = leftEdge_ > h ? p - (leftEdge_ - h) : p;
  rightEdge_ = right;
  leftEdge_ = left;
  endsSet_ = true;
  enableMovement_ = left != p || right != p;
  currentSpeed = maxSpeed;
  reverse = invertDirection;
  // A delay of 0 would skip the countdown, the only place in update that flips the direction, and
  // the mover would stay at its end.
  if (edgeDelay < 1) edgeDelay = 1;
}

void MovingGear::update() {
  if (!enableMovement_) return;
  if (delay > 0) {
    // Motion resumes one tick after the flip because of the return below.
    if (--delay == 0) reverse = !reverse;
    return;
  }
  const double p = isVertical_ ? y() : x();
  // Only the end being approached counts, so a mover leaving an end speeds up again even within 40
  // px of it.
  const bool braking = enableBraking && ((!reverse && rightEdge_ - p < BRAKING_DISTANCE) ||
                                         (reverse && p - leftEdge_ < BRAKING_DISTANCE));
  if (braking) {
    // The target is 20 and not 0, so a braking mover still reaches its end.
    currentSpeed = tavik::TK_Math::smoothMove(currentSpeed, BRAKING_SPEED, BRAKING_FACTOR);
  } else if (currentSpeed != maxSpeed) {
    currentSpeed = tavik::TK_Math::smoothMove(currentSpeed, maxSpeed, RECOVERY_FACTOR);
  }
  if (reverse) {
    if (p > leftEdge_) {
      setSpeed(-currentSpeed);
    } else {
      // The position is not put back onto the end, so the mover may rest slightly beyond it.
      setDelay(edgeDelay);
    }
  } else if (p < rightEdge_) {
    setSpeed(currentSpeed);
  } else {
    setDelay(edgeDelay);
  }
}

void MovingGear::setDelay(std::int32_t d) {
  delay = d;
  if (body) body->setVelocity({0, 0});
}

void MovingGear::setSpeed(double s) {
  if (!body) return;
  physics::Vec2 v = body->velocity();
  if (isVertical_) {
    v.y = s;
  } else {
    v.x = s;
  }
  body->setVelocity(v);
}

void MovingGear::onViewRemoved() {
  // Delay, direction and current speed are kept, so later updates carry on from the same state.
  if (body) body->setVelocity({0, 0});
}

}  // namespace script
