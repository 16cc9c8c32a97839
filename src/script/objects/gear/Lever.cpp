/*
 * Turns pushes on a lever's knob into a switch between two sides. collideCallback moves the stick
 * while a body pushes it, and update, run each tick, lets it creep back, starts the snap through
 * switchLever, or finishes it through arrive. The stick's rotation is the working angle that the
 * body and the pair copy, while _switched holds the side last settled on and changes only on
 * arrival or by setFlip.
 */
#include "script/objects/gear/Lever.h"

#include <algorithm>
#include <cmath>

#include "physics/Shape.h"
#include "runtime/Numbers.h"
#include "script/constants/CallbackTypes.h"
#include "script/constants/SortingPriority.h"
#include "script/media/Sounds.h"
#include "script/objects/characters/Hero.h"
#include "script/objects/gear/base/IActivatable.h"
#include "tavik/platform/tweener/TK_TweenPool.h"

namespace script {
namespace {

// Views and the angles here are in degrees, bodies in radians.
constexpr double DEGREES = tavik::TK_View::DEGREE_TO_RADIANS_PI;

// The degrees taken to the nearest whole number, halves upward.
double nearestWhole(double degrees) { return std::floor(degrees + 0.5); }

}  // namespace

void Lever::resetFields() {
  Super::resetFields();
  enableTweener = true;
  enableUpdate = true;
  sortingPriority = SortingPriority::FRONT_GEAR;
  syncMode = false;
  collided = false;
  _switched = false;
  isMoving = false;
  enableCollision = false;
  stick = base = nullptr;
  stickBody.reset();
  pair_ = nullptr;
  pairLife_ = {};
}

void Lever::createView() {
  stick = createSpriteView(art("LeverStick"), true, 0, -static_cast<int>(PIVOT_HEIGHT));
  base = createSpriteView(art("LeverBase"), false, 0, -static_cast<int>(PIVOT_HEIGHT));
  stick->setRotation(REST_ANGLE);
}

bool Lever::setProperty(std::string_view name, const tavik::PropertyValue& value) {
  static const tavik::PropertyTable<Lever> table{{"flip", &Lever::setFlip}};
  if (auto stored = table.set(*this, name, value)) return *stored;
  return Super::setProperty(name, value);
}

void Lever::setFlip(bool v) {
  _switched = v;
  setAngle(v ? -REST_ANGLE : REST_ANGLE);
}

// Before the stick exists, the angle follows from the settled side.
double Lever::angle() const { return stick ? stick->rotation() : (_switched ? -REST_ANGLE : REST_ANGLE); }

void Lever::setAngle(double degrees) {
  if (stick) stick->setRotation(degrees);
}

const runtime::ClassInfo* Lever::getEditorPreview() const { return &art("LeverSprite"); }

void Lever::createPhysic(const physics::BodyPtr&) {
  const double turn = rotation() * DEGREES;
  stickBody = physics::Body::create(physics::BodyType::Dynamic);
  stickBody->setAllowMovement(false);
  stickBody->setAllowRotation(false);
  // The pivot offset turns with the lever: at rotation 0 it is (0, -5), at 90 it is (5, 0).
  stickBody->setPosition({x() + PIVOT_HEIGHT * std::sin(turn), y() - PIVOT_HEIGHT * std::cos(turn)});
  stickBody->setRotation((rotation() + angle()) * DEGREES);
  stickBody->addCircle(KNOB_RADIUS, {0, -KNOB_DISTANCE}).setSensor(true);
  tagBody(*stickBody, {CallbackTypes::LEVER});
  addBody(stickBody);
}

void Lever::addRelationship(tavik::TK_GameObject* object, bool) {
  Super::addRelationship(object, true);
  if (auto* other = dynamic_cast<Lever*>(object)) sync(other);
}

void Lever::sync(Lever* other) {
  if (!other || other == this) return;
  pair_ = other;
  // The tokens end the pairing as soon as either lever's life ends, so neither follows a stale
  // pointer.
  pairLife_ = runtime::LifeToken(other);
  other->pair_ = this;
  other->pairLife_ = runtime::LifeToken(this);
}

void Lever::switchContact(physics::Body& switcher, Hero* hero) {
  Super::switchContact(switcher, hero);
  if (hero) hero->onTheLever = true;
}

void Lever::collideCallback(physics::Body& contactBody) {
  if (syncMode || isMoving || !stickBody) return;
  // Set before the tests below, so even a touch that doesn't push holds off the creep.
  collided = true;
  const physics::Vec2 centre = contactBody.position();
  const physics::Vec2 knob = stickBody->localToWorld({0, -KNOB_DISTANCE});
  const std::int32_t distance = runtime::toInt32(std::hypot(centre.x - knob.x, centre.y - knob.y));
  const std::int32_t side = runtime::toInt32(stickBody->worldToLocal(centre).x);
  // An unrotated lever leaning right accepts a body only on the stick's right, one leaning left
  // only on its left. A rotated lever takes either side.
  const bool fromLean = rotation() != 0 || (!_switched && side > 0) || (_switched && side < 0);
  // The first push must come from at least 24 px away; enableCollision then lets the body come
  // closer until the snap starts.
  if (!fromLean || !(enableCollision || distance >= MIN_PUSH_DISTANCE)) return;
  enableCollision = true;
  const double turn = rotation() * DEGREES;
  const physics::Vec2 v = contactBody.velocity();
  // Projects the velocity on the lever's own sideways axis. At rotation 0, a speed of -250 turns a
  // stick at 40 to 30.
  const double along = v.x * std::cos(turn) + v.y * std::sin(turn);
  const double turned = std::clamp(angle() + along / SPEED_DIVISOR, -REST_ANGLE, REST_ANGLE);
  setAngle(turned);
  if (Lever* pair = syncLever()) pair->setAngle(turned);
}

void Lever::update() {
  Lever* pair = syncLever();
  if (syncMode && !pair) syncMode = false;  // the pair it followed is gone: at rest again
  if (syncMode) setAngle(pair->angle());
  if (stickBody) stickBody->setRotation((angle() + rotation()) * DEGREES);
  // Rounding lets a snap that stops just short count as arrived: 39.5 gives 40, -39.6 gives -40.
  const double r = nearestWhole(angle());
  if (isMoving || syncMode) {
    if (r >= REST_ANGLE) {
      arrive(false);
    } else if (r <= -REST_ANGLE) {
      arrive(true);
    }
  } else if (enableHotUpdate()) {
    // Reached on the tick after an arrival, once isMoving is false.
    setEnableHotUpdate(false);
  }
  if (!syncMode && !isMoving) {
    if (std::abs(r) < REST_ANGLE && !collided && !(pair && pair->collided)) {
      const double crept = _switched ? std::max(angle() - CREEP_SPEED, -REST_ANGLE)
                                     : std::min(angle() + CREEP_SPEED, REST_ANGLE);
      // Each step is held at the rest angle, so the stick can't creep past it.
      setAngle(crept);
      if (pair) pair->setAngle(crept);
    }
    // The lever that was pushed snaps; a pair that only shows its angle waits to follow it.
    const bool pushedPair = pair && pair->collided && !collided;
    // A right lean snaps at 7 or less, a left lean at -7 or more; 7.4 rounds to 7 and snaps.
    if (!pushedPair && ((!_switched && r <= SWITCH_ANGLE) || (_switched && r >= -SWITCH_ANGLE))) switchLever();
  }
  bool touched = false;
  if (stickBody) stickBody->forEachInteraction([&](const physics::InteractionView&) { touched = true; });
  // Refreshed last, so the tests above still see what the callback or the previous tick recorded.
  collided = touched;
}

void Lever::switchLever() {
  tavik::TimeOptions snap;
  snap.time = SNAP_TICKS;
  // _switched still names the old side here, so the target is the opposite one.
  tweenPool()->addTween(stick, {{"rotation", _switched ? REST_ANGLE : -REST_ANGLE}}, snap);
  playSound(Sounds::Lever);
  isMoving = true;
  enableCollision = false;
  setEnableHotUpdate(true);
  if (Lever* pair = syncLever()) pair->syncMode = true;
}

void Lever::arrive(bool left) {
  if (!syncMode) {
    // Activating linked objects may end this lever's life, and the fields must then be left alone.
    // During activation flip() still gives the old side.
    const runtime::LifeToken self = life();
    activateLinked(*this);
    if (!self.alive()) return;
  }
  _switched = left;
  isMoving = false;
  syncMode = false;
}

}  // namespace script
