/*
 * Slides two leaves by tweening the velocity of their bodies and copying the resulting positions
 * back to the views. Properties set before the bodies exist change only flags and view offsets,
 * and createPhysic() builds the bodies to match them. After that activate() flips the target state
 * and starts the speed tweens, update() compares the view offsets with the target, and stop() ends
 * the motion. The view offsets therefore serve as the door's measure of progress.
 */
#include "script/objects/gear/Door.h"

#include <cmath>
#include <numbers>

#include "physics/Material.h"
#include "physics/Shape.h"
#include "physics/Space.h"
#include "runtime/Numbers.h"
#include "script/constants/CallbackTypes.h"
#include "script/constants/SortingPriority.h"
#include "script/gameplay/Game.h"
#include "script/gameplay/GameGUI.h"
#include "script/media/Sounds.h"
#include "script/objects/gear/Key.h"
#include "tavik/platform/objects/BodyUserData.h"
#include "tavik/platform/tweener/TK_Easing.h"
#include "tavik/platform/tweener/TK_TweenPool.h"

namespace script {
namespace {

// Rounds halves toward +infinity.
double nearestWhole(double v) { return std::floor(v + 0.5); }

}  // namespace

double Door::LeafSpeed::getTweenProperty(std::string_view) const {
  if (!body) return 0;
  return alongX ? body->velocity().x : body->velocity().y;
}

void Door::LeafSpeed::setTweenProperty(std::string_view, double value) {
  if (!body) return;
  // Starts from the current velocity so that only the component along the travel axis changes.
  physics::Vec2 v = body->velocity();
  (alongX ? v.x : v.y) = value;
  body->setVelocity(v);
}

void Door::resetFields() {
  Super::resetFields();
  enableUpdate = true;
  enableTweener = true;
  sortingPriority = SortingPriority::BACK_GEAR;
  isMoving = false;
  upperPart = lowerPart = nullptr;
  upperLock = lowerLock = nullptr;
  upperBody.reset();
  lowerBody.reset();
  lockBody.reset();
  soundChannel.reset();
  _horisontal = _hasLock = _opened = false;
  // These hold raw body pointers, so they are cleared along with the owning pointers above.
  upperSpeed_ = LeafSpeed();
  lowerSpeed_ = LeafSpeed();
}

void Door::onLifeStart() {
  Super::onLifeStart();
  soundChannel = std::make_unique<tavik::TK_SoundChannel>(1, 0);
}

void Door::onLifeEnd() {
  if (soundChannel) soundChannel->destroy();
  soundChannel.reset();
  Super::onLifeEnd();
}

void Door::createView() {
  upperPart = createViewContainer();
  keep(upperPart->createSpriteView(art("DoorWoodUpper")));
  lowerPart = createViewContainer();
  keep(lowerPart->createSpriteView(art("DoorWoodLower")));
  makeEndPieces();
}

void Door::makeEndPieces() {
  upperLock = keep(upperPart->createSpriteView(art(_hasLock ? "DoorLockUpper" : "DoorEndUpper")));
  lowerLock = keep(lowerPart->createSpriteView(art(_hasLock ? "DoorLockLower" : "DoorEndLower")));
}

const runtime::ClassInfo* Door::getEditorPreview() const { return &art("DoorSprite"); }

void Door::setHorisontal(bool v) {
  _horisontal = v;
  setRotation(v ? 90 : 0);
}

void Door::setHasLock(bool v) {
  if (v == _hasLock) return;
  if (upperLock) upperLock->dispose();
  if (lowerLock) lowerLock->dispose();
  upperLock = lowerLock = nullptr;
  _hasLock = v;
  // Before createView() there are no parts to hang pieces on; the flag alone is kept and
  // createView() picks the right kind from it.
  if (upperPart && lowerPart) makeEndPieces();
}

void Door::setOpened(bool v) {
  _opened = v;
  if (upperPart) upperPart->setY(v ? -OPEN_DISTANCE : 0);
  if (lowerPart) lowerPart->setY(v ? OPEN_DISTANCE : 0);
}

double Door::upperOffset() const { return upperPart ? upperPart->y() : 0; }
double Door::lowerOffset() const { return lowerPart ? lowerPart->y() : 0; }

physics::BodyPtr Door::makeLeaf(double centreY) {
  physics::BodyPtr leaf = physics::Body::create(physics::BodyType::Dynamic);
  leaf->setAllowMovement(false);
  leaf->setAllowRotation(false);
  // The box is offset inside the body, so both bodies share the door's position as origin. Turning
  // by 90 degrees about it carries the upper leaf's centre from (0, -35) to (35, 0), which puts
  // that leaf on the right.
  leaf->addBox(LEAF_WIDTH, LEAF_HEIGHT, {0, centreY}, physics::Material::sand());
  leaf->setPosition({x(), y()});
  if (_horisontal) leaf->setRotation(std::numbers::pi / 2);
  tavik::body_data::set(*leaf, tavik::body_data::IS_GROUND, true);
  tagBody(*leaf, {CallbackTypes::DOOR});
  addBody(leaf);
  return leaf;
}

void Door::createPhysic(const physics::BodyPtr&) {
  upperBody = makeLeaf(-LEAF_HEIGHT / 2);
  lowerBody = makeLeaf(LEAF_HEIGHT / 2);
  if (_hasLock) {
    lockBody = physics::Body::create(physics::BodyType::Static);
    lockBody->addCircle(LOCK_RADIUS).setSensor(true);
    lockBody->setPosition({x(), y()});
    tagBody(*lockBody, {CallbackTypes::LOCK});
    addBody(lockBody);
  }
  if (_opened) {
    if (_horisontal) {
      upperBody->setPosition({x() + OPEN_DISTANCE, y()});
      lowerBody->setPosition({x() - OPEN_DISTANCE, y()});
    } else {
      upperBody->setPosition({x(), y() - OPEN_DISTANCE});
      lowerBody->setPosition({x(), y() + OPEN_DISTANCE});
    }
  }
  upperSpeed_.body = upperBody.get();
  lowerSpeed_.body = lowerBody.get();
  upperSpeed_.alongX = lowerSpeed_.alongX = _horisontal;
}

void Door::setLeafSensors(bool sensor) {
  for (const physics::BodyPtr& leaf : {upperBody, lowerBody})
    if (leaf)
      for (const auto& shape : leaf->shapes()) shape->setSensor(sensor);
}

void Door::activate() {
  if (!upperBody || !lowerBody) return;
  setEnableHotUpdate(true);
  _opened = !_opened;
  tavik::TK_TweenPool* pool = tweenPool();
  // The old tweens go first when a moving door is reversed, or they would go on writing the same
  // velocities as the new ones.
  pool->remove(&upperSpeed_);
  pool->remove(&lowerSpeed_);
  // Opening from shut takes 62 - 0 = 62 ticks; a door reversed with its lower leaf 20.6 px out
  // takes 20 to close. quadOut from 120 to 30 averages 60 px/s, which at sixty updates a second is
  // one pixel a tick.
  const double ticks = std::trunc(_opened ? OPEN_DISTANCE - lowerOffset() : lowerOffset());
  // Upright, the upper leaf rises to open (y less); turned, it goes right (x more).
  const double upper = (_opened == _horisontal ? START_SPEED : -START_SPEED);
  for (LeafSpeed* leaf : {&upperSpeed_, &lowerSpeed_}) {
    const double start = leaf == &upperSpeed_ ? upper : -upper;
    // Written to the body before the tween is added, so that the tween sets out from this speed
    // and not from one left by an earlier move.
    leaf->setTweenProperty("speed", start);
    tavik::TimeOptions easing;
    easing.time = ticks;
    easing.ease = tavik::TK_Easing::quadOut;
    // The end speed keeps the sign of the start, -120 easing to -30. As it is not zero, a leaf
    // still short of its stop when the tween ends keeps moving until update() halts it.
    pool->addTween(leaf, {{"speed", std::copysign(END_SPEED, start)}}, easing);
  }
  if (lockBody) {
    if (physics::Space* space = lockBody->space()) space->remove(lockBody);
    // The list must drop the body too, as it would otherwise keep a reference to one already out
    // of the space.
    std::erase(bodies, lockBody);
    lockBody.reset();
  }
  // Leaves are solid for the whole move in either direction; update() makes them sensors only once
  // the door is fully open.
  setLeafSensors(false);
  isMoving = true;
  if (soundChannel) {
    if (soundChannel->inProgress()) {
      // A sound still running restarts at half of what remained: length 1000 and position 400 give
      // 300.
      soundChannel->play(Sounds::Door, (soundChannel->length() - soundChannel->position()) / 2);
    } else {
      soundChannel->play(Sounds::Door);
    }
  }
}

void Door::update() {
  if (!isMoving) return;
  // The offsets tested here were copied by the previous update. The copy below still runs after
  // stop(), so the views end where the bodies came to rest.
  if (_opened && lowerOffset() >= OPEN_DISTANCE) {
    setLeafSensors(true);
    stop();
  } else if (!_opened && nearestWhole(upperOffset()) >= 0) {
    // Rounding lets the closing leaf count as home slightly early: -0.5 becomes 0 and stops, while
    // -0.6 becomes -1 and moves on.
    stop();
  }
  if (_horisontal) {
    // The view of a turned door has its y axis pointing left, so a body 62 px to the right gives
    // an offset of -62.
    upperPart->setY(-(upperBody->position().x - x()));
    lowerPart->setY(-(lowerBody->position().x - x()));
  } else {
    upperPart->setY(upperBody->position().y - y());
    lowerPart->setY(lowerBody->position().y - y());
  }
}

void Door::stop() {
  isMoving = false;
  tavik::TK_TweenPool* pool = tweenPool();
  // The tweens must go before the velocities are zeroed, or their next step would set the leaves
  // moving again.
  pool->remove(&upperSpeed_);
  pool->remove(&lowerSpeed_);
  upperBody->setVelocity({0, 0});
  lowerBody->setVelocity({0, 0});
  setEnableHotUpdate(false);
}

bool Door::heroAtLock(Key& key) {
  if (!_hasLock) return false;
  playSound(Sounds::KeyUse);
  // Clearing the lock now, not when the door opens, makes further calls during the wait return
  // false, so a second key is not taken.
  openLock();
  if (Game* g = game(); g && g->gui) g->gui->useKey(&key, this);
  gameTimeout(Key::OPEN_TIME, [this] { activate(); });
  return true;
}

bool Door::setProperty(std::string_view name, const tavik::PropertyValue& value) {
  static const tavik::PropertyTable<Door> table{
      {"hasLock", &Door::setHasLock}, {"horisontal", &Door::setHorisontal}, {"opened", &Door::setOpened}};
  if (auto stored = table.set(*this, name, value)) return *stored;
  return Super::setProperty(name, value);
}

}  // namespace script
