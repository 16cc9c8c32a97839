/*
 * Drives a platform between two heights by tweening one whole-number speed that is written to all
 * its bodies. Level properties shape the lever and rail first, createPhysic() then builds the
 * platform and adopts the lever's knob, and onObjectCreated() fixes the stops and hands the rail
 * over to the world. From there activate() chooses a direction and update() brakes and stops by
 * comparing y with those limits. _isLifted names the stop being headed for, so it changes at
 * departure, not on arrival.
 */
#include "script/objects/gear/Elevator.h"

#include <algorithm>
#include <string>

#include "physics/Material.h"
#include "physics/Shape.h"
#include "runtime/Log.h"
#include "runtime/Numbers.h"
#include "script/constants/CallbackTypes.h"
#include "script/constants/ObjectType.h"
#include "script/constants/SortingPriority.h"
#include "script/gameplay/Game.h"
#include "script/media/SoundLoopChannel.h"
#include "script/media/Sounds.h"
#include "script/objects/gear/Lever.h"
#include "script/objects/gear/Rail.h"
#include "tavik/platform/core/TK_Core.h"
#include "tavik/platform/tweener/TK_TweenObject.h"
#include "tavik/platform/tweener/TK_TweenPool.h"

namespace script {
namespace {

constexpr const char* SPEED = "speed";
// The own lever's place in the elevator's view.
constexpr int LEVER_Y = 2;

}  // namespace

SoundLoopChannel& Elevator::loopChannel() {
  // Held through a pointer that is never deleted, so no destructor runs at exit and an elevator
  // ending late still finds the channel.
  static auto* channel = new SoundLoopChannel(Sounds::Elevator);
  return *channel;
}

void Elevator::resetFields() {
  Super::resetFields();
  enableUpdate = true;
  enableTweener = true;
  staticBounds = true;
  sortingPriority = SortingPriority::FRONT_GEAR;
  maxSpeed = DEFAULT_MAX_SPEED;
  railToBack = false;
  active = false;
  brakeMode = false;
  minY = maxY = minBrakeY = maxBrakeY = 0;
  gear = platform = nullptr;
  body.reset();
  _hasLever = true;
  _loopPlayed = false;
  _isLifted = false;
  speed_ = 0;
  lever_ = nullptr;
  leverLife_ = {};
  rail_ = nullptr;
  railLife_ = {};
  railPlaced_ = false;
}

void Elevator::createView() {
  rail_ = tavik::TK_GameObject::createObject<Rail>();
  railLife_ = runtime::LifeToken(rail_);
  rail_->setLayer(layer);
  addView(rail_);
  gear = createSpriteView(art("ElevatorGear"), true, GEAR_X, GEAR_Y);
  platform = createSpriteView(art("ElevatorPlatform"), true);
  placeRail();
  placeMirrored();
}

void Elevator::onLifeEnd() {
  // The shared channel outlives each elevator, so this one must be taken off its list before its
  // life ends.
  loopChannel().objectRemoved(this);
  if (leverLife_.alive()) lever_->destructor();
  if (railLife_.alive()) rail_->destructor();
  Super::onLifeEnd();
}

bool Elevator::setProperty(std::string_view name, const tavik::PropertyValue& value) {
  static const tavik::PropertyTable<Elevator> table{
      {"isLifted", &Elevator::setIsLifted},   {"hasLever", &Elevator::setHasLever},
      {"flipLever", &Elevator::setFlipLever}, {"railToBack", &Elevator::railToBack},
      {"maxSpeed", &Elevator::maxSpeed},      {"weight", &Elevator::setWeight},
  };
  if (auto stored = table.set(*this, name, value)) return *stored;
  return Super::setProperty(name, value);
}

// A lever that is hidden counts as absent here even though it still exists, so its flip is neither
// read nor written.
Lever* Elevator::ownLever() const { return _hasLever && leverLife_.alive() ? lever_ : nullptr; }

Rail* Elevator::rail() const { return railLife_.alive() ? rail_ : nullptr; }

void Elevator::makeLever() {
  lever_ = tavik::TK_GameObject::createObject<Lever>();
  leverLife_ = runtime::LifeToken(lever_);
  lever_->setLayer(layer);
  lever_->setPosition(0, LEVER_Y);
  // One way: the lever's snaps activate this elevator; the elevator does not link the lever back.
  lever_->addRelationship(this, true);
  addView(lever_);
}

void Elevator::setHasLever(bool v) {
  _hasLever = v;
  // Turning the lever off only hides it; turning it on again shows the same lever with its state
  // kept, and no second one is made.
  if (v && !leverLife_.alive()) makeLever();
  if (leverLife_.alive()) lever_->setVisible(v);
}

bool Elevator::flipLever() const {
  Lever* own = ownLever();
  return own && own->flip();
}

void Elevator::setFlipLever(bool v) {
  if (Lever* own = ownLever()) own->setFlip(v);
}

void Elevator::setIsLifted(bool v) {
  _isLifted = v;
  placeRail();
}

std::uint32_t Elevator::weight() const { return rail() ? rail()->length() : 0; }

void Elevator::setWeight(std::uint32_t v) {
  if (Rail* r = rail()) r->setLength(std::clamp<std::uint32_t>(v, 1, MAX_WEIGHT));
  placeRail();
}

// The rail's top at the upper stop, on the side of the gear.
void Elevator::placeRail() {
  Rail* r = rail();
  // Once the rail belongs to the world its coordinates are no longer relative to the elevator, so
  // placing it from here would throw it to the wrong spot.
  if (!r || railPlaced_) return;
  // Travel counts the gaps between nodes: 4 nodes give 3 x 70 = 210 px, so the rail's top sits 210
  // px above a lowered platform and level with a lifted one.
  const double travel = (static_cast<double>(r->length()) - 1) * NODE_HEIGHT;
  r->setX(flipH() ? -RAIL_X : RAIL_X);
  r->setY(_isLifted ? 0 : -travel);
  r->setScaleX(flipH() ? -1 : 1);
}

void Elevator::placeMirrored() {
  if (gear) gear->setX(flipH() ? -GEAR_X : GEAR_X);
  if (platform) platform->setScaleX(flipH() ? -1 : 1);
  placeRail();
}

void Elevator::setFlipH(bool v) {
  _flipH = v;
  placeMirrored();
  if (bounds) updateBounds();
}

void Elevator::addRelationship(tavik::TK_GameObject* object, bool syncronize) {
  Super::addRelationship(object, syncronize);
  auto* other = dynamic_cast<Lever*>(object);
  if (!other) return;
  // _hasLever starts true without a lever having been made, so one is made here to have something
  // to sync with the linked lever.
  if (_hasLever && !leverLife_.alive()) makeLever();
  if (Lever* own = ownLever()) own->sync(other);
}

void Elevator::createPhysic(const physics::BodyPtr& groundBody) {
  if (_hasLever && !leverLife_.alive()) makeLever();
  body = physics::Body::create(physics::BodyType::Dynamic);
  body->setAllowMovement(false);
  body->setAllowRotation(false);
  body->setPosition({x(), y()});
  std::shared_ptr<physics::Material> material = physics::Material::sand();
  material->setElasticity(0);
  material->setRollingFriction(20);
  // Centred 16 px down, the box spans y 0 to 32 and its top edge lies at the body's position.
  body->addBox(WIDTH, HEIGHT, {0, HEIGHT / 2}, material);
  tagBody(*body, {CallbackTypes::ELEVATOR}, ObjectType::ELEVATOR);
  addBody(body, this);
  if (Lever* own = ownLever()) {
    own->createPhysic(groundBody);
    const physics::BodyPtr& knob = own->stickBody;
    const physics::Vec2 at = knob->position();
    // The lever was placed in the elevator's own frame, so its knob is shifted into the world:
    // with the elevator at (300, 500), a knob at (0, 2) goes to (300, 502).
    knob->setPosition({at.x + x(), at.y + y()});
    bodies.push_back(knob);  // the lever's own body, moved and streamed with the platform
  }
}

void Elevator::onObjectCreated() {
  // activate() gets its direction from the sign it puts on maxSpeed, so zero would never leave the
  // stop and a negative value would run the wrong way.
  if (maxSpeed < 1) {
    runtime::trace("Elevator: maxSpeed " + std::to_string(maxSpeed) + " counts as " +
                   std::to_string(DEFAULT_MAX_SPEED) + " in " + toString());
    maxSpeed = DEFAULT_MAX_SPEED;
  }
  const std::int32_t travel = (static_cast<std::int32_t>(weight()) - 1) * static_cast<std::int32_t>(NODE_HEIGHT);
  const std::int32_t at = runtime::toInt32(y());
  // The starting height is one of the two stops. With 4 nodes and y 1000, a lowered elevator gets
  // minY 790 and maxY 1000, braking from 825 going up and 965 going down; a lifted one gets 1000
  // and 1210.
  minY = _isLifted ? at : at - travel;
  maxY = _isLifted ? at + travel : at;
  minBrakeY = minY + static_cast<std::int32_t>(BRAKE_DISTANCE);
  maxBrakeY = maxY - static_cast<std::int32_t>(BRAKE_DISTANCE);
  Rail* r = rail();
  if (!r || railPlaced_) return;
  removeView(r);
  // The rail leaves the elevator's view, so its relative offset is turned into a world position
  // before it is created as an object of its own.
  r->setPosition(x() + r->x(), y() + r->y());
  railPlaced_ = true;
  tavik::TK_Layer* railLayer = core() ? core()->getLayerByName(railToBack ? "Dynamic_Back" : "Dynamic_Front") : nullptr;
  if (core()) core()->createObject(r, railLayer ? railLayer : layer);
  if (r->bounds) r->updateBounds();
}

void Elevator::onViewAdded() {
  if (!editorMode) loopChannel().objectAdded(this);
}

void Elevator::onViewRemoved() { loopChannel().objectRemoved(this); }

void Elevator::onCreatePreview() {
  // Running the setters on the current values makes defaults take effect that were never set as
  // properties, such as creating the lever.
  setHasLever(_hasLever);
  setIsLifted(_isLifted);
  setFlipH(_flipH);
}

const runtime::ClassInfo* Elevator::getEditorPreview() const { return &art("ElevatorSprite"); }

void Elevator::setSpeed(double v) {
  // Truncation lets slow speeds become 0 while a tween is still running: 0.5 px/s counts as
  // standing still.
  speed_ = runtime::toInt32(v);
  for (const physics::BodyPtr& b : bodies) b->setVelocity({b->velocity().x, static_cast<double>(speed_)});
}

bool Elevator::hasTweenProperty(std::string_view name) const {
  return name == SPEED || Super::hasTweenProperty(name);
}

double Elevator::getTweenProperty(std::string_view name) const {
  return name == SPEED ? speed_ : Super::getTweenProperty(name);
}

void Elevator::setTweenProperty(std::string_view name, double value) {
  if (name == SPEED) {
    setSpeed(value);
  } else {
    Super::setTweenProperty(name, value);
  }
}

void Elevator::speedTween(double to) {
  tavik::TimeOptions change;
  change.time = SPEED_TICKS;
  tweenPool()->addTween(this, {{SPEED, to}}, change);
}

bool Elevator::speedTweenRuns() {
  const tavik::TK_TweenObject* record = tweenPool()->getTweenObject(this);
  return record && record->tweenList.firstItem;
}

void Elevator::activate() {
  // The direction is read before the flag flips: a lifted elevator gets a positive speed, which is
  // downward because y grows that way.
  speedTween(_isLifted ? maxSpeed : -maxSpeed);
  _isLifted = !_isLifted;
  // Cleared for each departure, including a turn back during braking, or the new trip would reach
  // its stop without slowing.
  brakeMode = false;
  setEnableHotUpdate(true);
}

void Elevator::stop() {
  // Removed first, as a speed tween still running would overwrite the zero on its next step.
  tweenPool()->remove(this);
  setSpeed(0);
  setEnableHotUpdate(false);
  loopChannel().playSoundFrom(Sounds::ElevatorStop, this);
}

void Elevator::update() {
  // Speed alone is not enough: turning from 150 to -150 passes through 0 halfway, and the running
  // tween keeps the elevator active there.
  active = speed_ != 0 || speedTweenRuns();
  if (Lever* own = ownLever()) {
    // The lever's update and tweens are run from here, ahead of the early return, so its stick can
    // move while the platform rests.
    own->update();
    own->tweenPool()->update();
  }
  if (_loopPlayed != active) {
    // Stored before the channel is told, because loopPlayed() reports this field.
    _loopPlayed = active;
    loopChannel().update();
  }
  if (!active) return;
  loopChannel().updateOncePerStep(Game::timeStamp);
  // At 150 px/s the gear turns 150 / 20 = 7.5 degrees an update, the opposite way when mirrored.
  if (gear) gear->setRotation(gear->rotation() + (flipH() ? speed_ : -speed_) / GEAR_DIVISOR);
  const bool down = !_isLifted;
  // brakeMode lets the slowing tween start once per trip; without it every update past the mark
  // would start the tween afresh.
  if (!brakeMode && ((down && y() >= maxBrakeY) || (!down && y() <= minBrakeY))) {
    speedTween(down ? BRAKE_SPEED : -BRAKE_SPEED);
    brakeMode = true;
  }
  // The brake speed is not zero, so the platform keeps moving until this test ends the trip;
  // inequalities are used because a step may carry y past the exact stop.
  if ((down && y() >= maxY) || (!down && y() <= minY)) stop();
}

}  // namespace script
