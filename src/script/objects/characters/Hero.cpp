// STAND-IN: see Hero.h.
#include "script/objects/characters/Hero.h"

#include <algorithm>
#include <cmath>

#include "physics/Space.h"
#include "runtime/ProcessState.h"
#include "script/constants/CallbackTypes.h"
#include "script/objects/base/StandInParts.h"
#include "script/objects/characters/Monster.h"
#include "script/objects/characters/SpikeBall.h"
#include "script/objects/gear/base/PushedObject.h"
#include "tavik/platform/media/TK_SoundPlayer.h"

namespace script {
namespace {
Hero* current = nullptr;
}  // namespace

std::int32_t Hero::posX = 0;
std::int32_t Hero::posY = 0;

namespace {
[[maybe_unused]] const bool resetRegistered = runtime::ProcessState::addReset(runtime::ProcessState::Layer::Game, [] {
  current = nullptr;
  Hero::posX = Hero::posY = 0;
});
}  // namespace

Hero* Hero::getInstance() { return current; }

void Hero::constructor() {
  TK_PhysicObject::constructor();
  isDead = isHurt = isComplete = enableExit = onTheLever = false;
  pushedObject = nullptr;
  uphillTile = nullptr;
  hurts = 0;
  left_ = right_ = up_ = false;
  hurtTicks_ = lockTicks_ = jumpTicks_ = 0;
  deadTicks_ = -1;
}

void Hero::createView() { stand_in::picture(bmdContainer, 0xF8D030, RADIUS * 2, RADIUS * 2, true); }

void Hero::createPhysic(const physics::BodyPtr&) {
  body = stand_in::body(x(), y(), true, {CallbackTypes::HERO, CallbackTypes::CAN_SWITCH});
  stand_in::disc(body, RADIUS);
  body->setContinuousCollision(true);
  addBody(body, this);
  sensor = stand_in::body(x(), y(), false, {CallbackTypes::HERO_SENSOR});
  stand_in::disc(sensor, RADIUS + 6, true);
  addBody(sensor);
}

void Hero::onObjectCreated() {
  current = this;
  posX = static_cast<std::int32_t>(x());
  posY = static_cast<std::int32_t>(y());
  setEnableHotUpdate(true);
}

void Hero::destructor() {
  if (isDestroyed()) return;
  if (current == this) current = nullptr;
  body.reset();
  sensor.reset();
  TK_PhysicObject::destructor();
}

bool Hero::onGround() const {
  bool ground = false;
  body->forEachInteraction([&](const physics::InteractionView& i) {
    if (i.kind != physics::InteractionKind::Collision) return;
    for (const physics::Contact& c : i.contacts)
      if (c.normal.y > 0.5) ground = true;
  });
  return ground;
}

void Hero::moveHero(bool left, bool right, bool up) {
  left_ = left;
  right_ = right;
  up_ = up;
  enableExit = false;
  if (isDead || isComplete || !body) {
    onTheLever = false;
    return;
  }
  if (lockTicks_ == 0) {
    double speed = onTheLever ? std::min(SPEED, 250.0) : SPEED;
    physics::Vec2 v = body->velocity();
    double target = (right ? speed : 0) - (left ? speed : 0);
    v.x += std::clamp(target - v.x, -ACCELERATION, ACCELERATION);
    if (up && jumpTicks_ == 0 && onGround()) {
      v.y = -JUMP_SPEED;
      jumpTicks_ = 10;
      enableExit = true;
    }
    body->setVelocity(v);
  }
  onTheLever = false;
}

void Hero::checkUphillMode(tavik::TK_Tile* tile) { uphillTile = tile; }

void Hero::hurt(const ContactPoint& point) {
  ++hurts;
  isHurt = true;
  hurtTicks_ = 40;
  lockTicks_ = 20;
  if (point && body) {
    physics::Vec2 away = body->position() - *point;
    double length = std::hypot(away.x, away.y);
    if (length > 0) body->setVelocity({away.x / length * 200, away.y / length * 200});
  }
  tavik::TK_SoundPlayer::play("HeroDamage");
}

void Hero::dead(bool fast) {
  if (isDead) return;
  isDead = true;
  deadTicks_ = fast ? 5 : 25;
}

void Hero::leaveSpace() {
  for (const physics::BodyPtr& b : bodies)
    if (physics::Space* space = b->space()) space->remove(b);
}

void Hero::respawn(runtime::Point point) {
  isDead = isHurt = false;
  hurtTicks_ = lockTicks_ = 0;
  deadTicks_ = -1;
  setPosition(point.x, point.y - 80);
  for (const physics::BodyPtr& b : bodies) {
    b->setPosition({x(), y()});
    b->setVelocity({0, 0});
    b->setAngularVelocity(0);
  }
  posX = static_cast<std::int32_t>(x());
  posY = static_cast<std::int32_t>(y());
}

bool Hero::collideWithMonster(Monster* monster, physics::Vec2 point) {
  physics::Vec2 d = point - body->position();
  double angle = std::atan2(d.x, d.y) * 180 / M_PI;
  if (!monster->hasHorns && std::abs(angle) <= 50) {
    physics::Vec2 v = body->velocity();
    body->setVelocity({v.x, up_ ? -550.0 : -400.0});
    monster->dead();
    return false;
  }
  if (auto* ball = dynamic_cast<SpikeBall*>(monster)) ball->collideWithHero(this);
  return !isHurt;
}

void Hero::gotoExit(std::int32_t ex, std::int32_t ey) {
  isComplete = true;
  leaveSpace();
  setPosition(ex, ey);
}

void Hero::smallJump() {
  if (!body) return;
  body->setVelocity({body->velocity().x, -400});
}

void Hero::pushBody(PushedObject* pushed) {
  if (left_ || right_) pushedObject = pushed;
}

void Hero::update() {
  if (jumpTicks_ > 0) --jumpTicks_;
  if (lockTicks_ > 0) --lockTicks_;
  if (hurtTicks_ > 0 && --hurtTicks_ == 0) isHurt = false;
  if (deadTicks_ > 0 && --deadTicks_ == 0) leaveSpace();
  if (body && sensor) sensor->setPosition(body->position());
  if (!isComplete && body) {
    posX = static_cast<std::int32_t>(body->position().x);
    posY = static_cast<std::int32_t>(body->position().y);
  }
}

}  // namespace script
