/*
 * Rolls and jumps a ball under the player's keys and carries it through injury, death, respawn and
 * the exit. The physics body leads: moveHero tests its contacts and writes velocities from the
 * keys, and update copies the resulting position and rotation to the picture and the sensor.
 * Contacts and pushing feed the flags and timers that the next moveHero reads. Timed steps run in
 * the tween pool, which explode and respawn empty so that nothing pending outlives the state it
 * was meant for.
 */
#include "script/objects/characters/Hero.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "physics/Shape.h"
#include "physics/Space.h"
#include "runtime/Numbers.h"
#include "runtime/ProcessState.h"
#include "script/constants/CallbackTypes.h"
#include "script/constants/ObjectType.h"
#include "script/constants/SortingPriority.h"
#include "script/objects/base/LevelObject.h"
#include "script/objects/characters/Monster.h"
#include "script/gameplay/Game.h"
#include "script/objects/gear/base/PushedObject.h"
#include "tavik/platform/constatns/TK_TileShape.h"
#include "tavik/platform/map/TK_Tile.h"
#include "tavik/platform/math/TK_Math.h"
#include "tavik/platform/tweener/TK_Easing.h"
#include "tavik/platform/tweener/TK_TweenPool.h"

namespace script {
namespace {

// The angle of `point` seen from `centre`: 0 straight down, +90 right, -90 left, ±180 up.
double angleFrom(physics::Vec2 centre, physics::Vec2 point) {
  // The arguments are swapped from the usual order so that zero points down, y growing downward: a
  // point 29 px to the right at the same height gives atan2(29, 0), which is 90.
  return std::atan2(point.x - centre.x, point.y - centre.y) * 180 / M_PI;
}

// The display holds positions in steps of 1/20 px.
double toDisplayStep(double v) { return std::trunc(v * 20) / 20; }

}  // namespace

// The hero whose life started last, or null once that hero's life has ended.
Hero* Hero::instance = nullptr;
std::int32_t Hero::posX = 0;
std::int32_t Hero::posY = 0;
// Index from 0 to 3 of the next exit shout, kept from one hero to the next.
std::int32_t Hero::happySound = 0;

namespace {
// The statics outlive any one hero, so a reset of the game layer must put them back. The constant
// exists only to run the registration at start-up.
[[maybe_unused]] const bool resetRegistered = runtime::ProcessState::addReset(runtime::ProcessState::Layer::Game, [] {
  Hero::instance = nullptr;
  Hero::posX = Hero::posY = 0;
  Hero::happySound = 0;
});
}  // namespace

// The property name is ignored, since the target has just the one value, the clip's frame.
double Hero::FrameTarget::getTweenProperty(std::string_view) const { return clip ? clip->currentFrame() : 0; }

void Hero::FrameTarget::setTweenProperty(std::string_view, double value) {
  if (clip) clip->setCurrentFrame(runtime::toUint32(value));
}

void Hero::resetFields() {
  Super::resetFields();
  enableUpdate = true;
  enableTweener = true;
  sortingPriority = SortingPriority::HERO;
  editorPivot = {0, 6};
  container = nullptr;
  heroBody = heroFace = deadEffect = nullptr;
  portalShine = nullptr;
  bodyFrames_.clip = nullptr;
  hurtEffects_.clear();
  jumpSound.reset();
  material.reset();
  body.reset();
  sensor.reset();
  pushedObject = nullptr;
  onTheLever = isDead = isComplete = isHurt = lockHero = enableExit = false;
  wallTimer = jumpTimer = groundTimer = antiStuckTimer = 0;
  prevX = prevY = groundAngle = 0;
  upKey = leftKey = rightKey = false;
  onTheGround = uphillMode = wallLeft = wallRight = lockFriction = antiStuckMode = false;
}

void Hero::onLifeStart() {
  Super::onLifeStart();
  instance = this;
}

void Hero::onLifeEnd() {
  if (jumpSound) jumpSound->destroy();
  // A newer hero may already have taken the place, and must not be cleared by the old one's end.
  if (instance == this) instance = nullptr;
  Super::onLifeEnd();
}

void Hero::bulletHit(const ContactPoint& point) {
  // The game decides what a hit costs; without one, a bullet does nothing here.
  if (Game* g = game()) g->reduceHealth(point);
}

void Hero::createView() {
  container = createViewContainer();
  heroBody = keep(container->createClipView(art("HeroBody"), true, 60));
  heroFace = keep(container->createClipView(art("HeroFace"), true, 60));
  heroFace->addState(art("HeroFaceHurt"));
  heroFace->addState(art("HeroFaceHappy"));
  heroBody->stop();
  heroFace->stop();
  // Lets the hurt blink in hurt() tween the body clip's frames.
  bodyFrames_.clip = heroBody;
}

const runtime::ClassInfo* Hero::getEditorPreview() const { return &art("HeroSprite"); }

void Hero::createPhysic(const physics::BodyPtr&) {
  // Kept in a field because groundAndWallTest switches its friction between ground and air.
  material = physics::Material::create();
  material->setRollingFriction(3);
  material->setDynamicFriction(1);
  material->setStaticFriction(1);
  body = physics::Body::create(physics::BodyType::Dynamic);
  body->addCircle(BODY_RADIUS, {}, material);
  body->setMass(BODY_MASS);
  // Continuous collision keeps a fast ball from passing through thin shapes between two steps.
  body->setContinuousCollision(true);
  body->setPosition({x(), y()});
  tagBody(*body, {CallbackTypes::HERO, CallbackTypes::CAN_SWITCH}, ObjectType::HERO);
  addBody(body);

  // A second body that detects without pushing. Nothing in the simulation moves it, so update has
  // to place it on the ball.
  sensor = physics::Body::create(physics::BodyType::Dynamic);
  sensor->setAllowMovement(false);
  sensor->setAllowRotation(false);
  sensor->addCircle(SENSOR_RADIUS).setSensor(true);
  sensor->setPosition({x(), y()});
  tagBody(*sensor, {CallbackTypes::HERO_SENSOR});
  addBody(sensor);
}

void Hero::onObjectCreated() {
  posX = runtime::toInt32(x());
  posY = runtime::toInt32(y());
  jumpSound = std::make_unique<tavik::TK_SoundChannel>();
  setEnableHotUpdate(true);
  if (!editorMode) placePivot(BODY_RADIUS);
}

// The container's origin at the ball's lowest point (shift 29) or back at its centre (-29).
void Hero::placePivot(double shift) {
  // The clips go up by as much as the container goes down, so the picture stays put and only the
  // point that scaling works around changes. At the lowest point, a landing squash flattens the
  // ball onto the ground.
  heroBody->setY(heroBody->y() - shift);
  heroFace->setY(heroFace->y() - shift);
  container->setY(container->y() + shift);
}

bool Hero::setPosition(double px, double py) {
  // The body has to move too, or the next update would copy its old position back over this one.
  if (body) body->setPosition({px, py});
  return TK_PhysicObject::setPosition(px, py);
}

void Hero::update() {
  // The exit tweens now own x and y. Returning here keeps the body's last position from
  // overwriting them.
  if (isComplete) {
    if (container) container->setY(tavik::TK_Math::getCosinusAmplitude(3, 2));
    return;
  }
  if (!body) return;
  const physics::Vec2 p = body->position();
  // For example, 10.137 becomes 202 steps, shown as 10.1; the body keeps its exact position.
  setX(toDisplayStep(p.x));
  setY(toDisplayStep(p.y));
  posX = runtime::toInt32(x());
  posY = runtime::toInt32(y());

  // Counts updates in a row with x on a whole pixel, which pushBody reads as being held by a wall:
  // 120.0 counts, 120.05 starts over.
  if (x() == std::trunc(x())) {
    ++wallTimer;
  } else {
    wallTimer = 0;
  }

  // Staying within one whole pixel for more than ANTI_STUCK_TIMEOUT updates turns on a mode that
  // lets moveHero jump without ground contact and eases the spin to zero. Leaving the pixel ends
  // it.
  if (runtime::toInt32(x()) == runtime::toInt32(prevX) && runtime::toInt32(y()) == runtime::toInt32(prevY)) {
    if (antiStuckTimer >= ANTI_STUCK_TIMEOUT) {
      antiStuckMode = true;
      body->setAngularVelocity(tavik::TK_Math::smoothMove(body->angularVelocity(), 0, 0.1));
    }
    ++antiStuckTimer;
  } else {
    antiStuckTimer = 0;
    antiStuckMode = false;
  }

  prevX = x();
  prevY = y();
  if (sensor) {
    // The sensor's mass centre is its origin and nothing moves it but this: where it already
    // stands (to the bit), placing it again would change nothing.
    const physics::Vec2 at{x(), y()}, now = sensor->position();
    if (std::bit_cast<std::uint64_t>(at.x) != std::bit_cast<std::uint64_t>(now.x) ||
        std::bit_cast<std::uint64_t>(at.y) != std::bit_cast<std::uint64_t>(now.y))
      sensor->setPosition(at);
  }

  const double degrees = body->rotation() * 180 / M_PI;
  // The clips turn, not the container, so the squash stays vertical however far the ball has
  // rolled.
  heroBody->setRotation(degrees);
  heroFace->setRotation(degrees);

  if (jumpTimer > 0) --jumpTimer;
}

void Hero::moveHero(bool left, bool right, bool up) {
  if (isDead || isComplete || !body) return;
  leftKey = left;
  rightKey = right;
  upKey = up;
  // Raised again only by a jump in this same call, so it tells whether the latest call jumped.
  enableExit = false;
  // Must come before the keys are used, as speed, walls and jumping all depend on its flags.
  groundAndWallTest();

  if (!lockHero) {
    // With both keys held, right wins unless a wall blocks it.
    if (rightKey && !wallRight) {
      accelerate(1);
    } else if (leftKey && !wallLeft) {
      accelerate(-1);
    }
    // The ground timer leaves a short grace after rolling off an edge, in which a jump still
    // counts.
    const bool nearGround = onTheGround || groundTimer <= MAX_GROUND_TIMER || antiStuckMode;
    // The velocity test refuses a jump while the ball is already rising fast.
    if (upKey && jumpTimer == 0 && body->velocity().y > MIN_JUMP_VELOCITY && nearGround) jump();
  }

  double w = body->angularVelocity();
  // In the air, spin against the facing direction dies away; spin along it is kept.
  if (!onTheGround && ((!_flipH && w < 0) || (_flipH && w > 0))) w = tavik::TK_Math::smoothMove(w, 0, 0.1);
  w = std::clamp(w, -MAX_ANGULAR_VELOCITY, MAX_ANGULAR_VELOCITY);
  body->setAngularVelocity(w);
  physics::Vec2 v = body->velocity();
  const double cap = onTheGround ? MOVING_SPEED : MAX_AIR_SPEED;
  v.x = std::clamp(v.x, -cap, cap);
  body->setVelocity(v);

  // Holds for one call only, so it must be set again before each call that should see it.
  onTheLever = false;
}

void Hero::jump() {
  jumpTimer = MAX_JUMP_TIMER;
  const auto n = runtime::toInt32(tavik::TK_Math::random(1, 3, true));
  if (jumpSound) jumpSound->play("Jump_" + std::to_string(n));
  physics::Vec2 v = body->velocity();
  // The vertical speed is replaced, not added to, so a jump is as strong from a fall as from rest.
  body->setVelocity({v.x, JUMP_VELOCITY});
  enableExit = true;
}

void Hero::accelerate(int side) {
  const double vx = body->velocity().x;
  // Speed measured along the wanted side, so one set of rules serves both: moving at -40 with side
  // -1 gives 40, and the result is multiplied back at the end.
  double v = vx * side;
  // A target of 0 means leave the speed alone: in the air a ball already at MIN_AIR_SPEED keeps
  // its momentum and is not slowed.
  double target = onTheGround ? MOVING_SPEED : (v < MIN_AIR_SPEED ? MIN_AIR_SPEED : 0);
  if (pushedObject) target *= PUSHING_SPEED_COEFF;
  // Comes last, so that on a lever its speed replaces the one reduced for pushing.
  if (onTheLever) target = v < LEVER_SPEED ? LEVER_SPEED : 0;
  _flipH = side < 0;
  if (target == 0) return;
  v = tavik::TK_Math::smoothMove(v, target, uphillMode ? UPHILL_ACCELERATION : ACCELERATION);
  body->setVelocity({v * side, body->velocity().y});
  // Relies on _flipH having been set above. While pushing, pushBody decides about the spin
  // instead.
  if (onTheGround && !pushedObject) giveLeastSpin();
}

void Hero::giveLeastSpin() {
  // A spin that is too slow, in either direction, jumps to the least spin in the facing direction.
  if (std::abs(body->angularVelocity()) < MIN_ANGULAR_VELOCITY)
    body->setAngularVelocity(_flipH ? -MIN_ANGULAR_VELOCITY : MIN_ANGULAR_VELOCITY);
}

void Hero::groundAndWallTest() {
  wallLeft = wallRight = onTheGround = false;
  const physics::Vec2 centre = body->position();
  body->forEachInteraction([&](const physics::InteractionView& interaction) {
    if (interaction.kind != physics::InteractionKind::Collision) return;
    for (const physics::Contact& contact : interaction.contacts) {
      groundAngle = angleFrom(centre, contact.point);
      // Any solid body close enough to straight below is ground, while only bodies marked as
      // ground can be walls.
      if (std::abs(groundAngle) <= JUMP_GROUND_ANGLE) {
        // Must be read before the timer is cleared. The cleared timer also keeps a second contact
        // in the same test from starting another squash.
        if (groundTimer >= LANDING_TIMEOUT) land();
        onTheGround = true;
        groundTimer = 0;
        if (lockFriction) {
          material->setRollingFriction(3);
          material->setDynamicFriction(1);
          lockFriction = false;
        }
      } else if (interaction.other && tavik::body_data::isGround(*interaction.other)) {
        if (groundAngle > 0) wallRight = true;
        if (groundAngle < 0) wallLeft = true;
      }
    }
  });
  if (!onTheGround) {
    if (!lockFriction) {
      // Without friction in the air, the ball slides along walls it touches. The flag marks this
      // state so that the material is written only when it changes.
      material->setRollingFriction(0);
      material->setDynamicFriction(0);
      lockFriction = true;
    }
    ++groundTimer;
  }
}

void Hero::land() {
  // Squashes the height to 0.9 over 8 ticks and back, around the pivot placed at the ball's foot.
  if (!container) return;
  tavik::TimeOptions squash;
  squash.time = 8;
  squash.reverse = true;
  tweenPool()->addTween(container, {{"scaleY", 0.9}}, squash);
}

void Hero::checkUphillMode(const tavik::TK_Tile* tile) {
  uphillMode = false;
  if (!tile) return;
  switch (tile->shapeIndex) {
    // These shapes rise toward the right, so they are uphill when facing right; the next group is
    // the mirror case.
    case tavik::TK_TileShape::TR1:
    case tavik::TK_TileShape::TP1:
    case tavik::TK_TileShape::TH1: uphillMode = !_flipH; break;
    case tavik::TK_TileShape::TR2:
    case tavik::TK_TileShape::TP2:
    case tavik::TK_TileShape::TH2: uphillMode = _flipH; break;
    default: break;
  }
}

void Hero::pushBody(PushedObject* pushed) {
  // Stored before the checks, so that a null call ends the pushing and accelerate returns to full
  // speed.
  pushedObject = pushed;
  if (!pushed || !pushed->body || !body || (!leftKey && !rightKey)) return;
  const double angle = angleFrom(body->position(), pushed->body->position());
  const bool under = std::abs(angle) <= PUSH_ANGLE;
  const bool stuck = wallTimer >= MAX_WALL_TIMER;
  if (!stuck || under) giveLeastSpin();
  if (under) {
    // Standing on the object and blocked ahead, the hero drives it backward under the ball: facing
    // right takes PUSH_POWER from its horizontal speed, facing left adds it.
    if ((_flipH && wallLeft) || (!_flipH && wallRight) || stuck) {
      physics::Vec2 v = pushed->body->velocity();
      pushed->body->setVelocity({v.x + (_flipH ? PUSH_POWER : -PUSH_POWER), v.y});
      pushed->setLockFriction(true);
    } else {
      pushed->setLockFriction(false);
    }
    pushed->setLockRollingFriction(false);
  } else {
    pushed->setLockFriction(true);
    pushed->setLockRollingFriction(true);
  }
}

bool Hero::collideWithMonster(Monster* monster, physics::Vec2 point) {
  if (!monster || !body) return false;
  const double angle = angleFrom(body->position(), point);
  // A hornless monster hit from above dies and the hero bounces, with full jump strength if up is
  // held. Any other contact is left to the monster, and the result tells whether the hero came out
  // unhurt.
  if (!monster->hasHorns() && std::abs(angle) <= KILL_ENEMY_ANGLE) {
    physics::Vec2 v = body->velocity();
    body->setVelocity({v.x, upKey ? JUMP_VELOCITY : KILL_BACK_IMPULSE});
    monster->dead();
    return false;
  }
  monster->collideWithHero(this);
  return !isHurt;
}

void Hero::smallJump() {
  if (!body) return;
  physics::Vec2 v = body->velocity();
  body->setVelocity({v.x, KILL_BACK_IMPULSE});
}

void Hero::hurt(const ContactPoint& point) {
  if (!body) return;
  const physics::Vec2 centre = body->position();
  if (point) {
    physics::Vec2 d{point->x - centre.x, point->y - centre.y};
    const double length = std::hypot(d.x, d.y);
    // Knocks the hero straight away from the hit. With the centre at (100, 100) and the point at
    // (130, 140), the length is 50 and the direction (-0.6, -0.8). A hit exactly on the centre has
    // no direction and gives no push.
    if (length > 0) body->setVelocity({-d.x / length * HURT_IMPULSE, -d.y / length * HURT_IMPULSE});
  }
  heroFace->setCurrentState(HURT_STATE);
  playSound("HeroDamage");

  tavik::TK_TweenPool* pool = tweenPool();
  const double frames = heroBody->totalFrames();
  tavik::TimeOptions blink;
  blink.time = frames * 2;
  blink.reverse = true;
  pool->addTween(&bodyFrames_, {{"currentFrame", frames}}, blink);
  // Two separate timers: one ends the hurt state, the other gives the controls back. Until then
  // the keys cannot override the knock.
  pool->addTimeout(HURT_TIMEOUT, [this] { stopHurt(); });
  pool->addTimeout(UNLOCK_TIMEOUT, [this] { lockHero = false; });

  tavik::TK_ClipView* effect = keep(tavik::TK_ClipView::create(art("HurtEffect"), false, 20));
  // Every effect plays the same clip at the same rate, so they finish in the order they began, and
  // the front of the list is the one that is done.
  hurtEffects_.push_back(effect);
  effect->addFrameAction(effect->totalFrames(), tavik::FrameAction::bind<&Hero::disposeHurtEffect>(this));
  if (point) {
    effect->setPosition(point->x - centre.x, point->y - centre.y);
  } else {
    effect->setPosition(0, 0);
  }
  addViewAt(effect, 0);
  effect->play();

  lockHero = true;
  isHurt = true;
}

// The oldest hit effect has played its last frame.
void Hero::disposeHurtEffect() {
  if (hurtEffects_.empty()) return;
  tavik::TK_ClipView* effect = hurtEffects_.front();
  hurtEffects_.erase(hurtEffects_.begin());
  effect->dispose();
}

void Hero::stopHurt() {
  isHurt = false;
  heroFace->setCurrentState(NORMAL_STATE);
  heroBody->gotoAndStop(1);
}

void Hero::dead(bool fast) {
  // Later calls are ignored, so one death leads to one explosion.
  if (isDead) return;
  isDead = true;
  tweenPool()->addTimeout(fast ? SHORT_DEAD_TIMEOUT : LONG_DEAD_TIMEOUT, [this] { explode(); });
}

void Hero::explode() {
  // Drops the blink, the squash and the hurt timers, which would otherwise act on the exploded
  // ball. It must come before the effect is set up.
  tweenPool()->clear();
  if (body && body->space()) body->space()->remove(body);
  disposeDeadEffect();
  deadEffect = createClipView(art("GN_Explode"), false, 20);
  // The ball disappears on the third frame, when the explosion is already playing.
  deadEffect->addFrameAction(3, tavik::FrameAction::bind<&Hero::hideContainer>(this));
  deadEffect->addFrameAction(deadEffect->totalFrames(), tavik::FrameAction::bind<&Hero::disposeDeadEffect>(this));
  deadEffect->play();
  playSound("HeroDie");
}

void Hero::hideContainer() {
  if (container) container->setVisible(false);
}

void Hero::disposeDeadEffect() {
  if (deadEffect) deadEffect->dispose();
  deadEffect = nullptr;
}

void Hero::respawn(runtime::Point point) {
  isDead = isHurt = lockHero = false;
  _flipH = false;
  if (body) {
    body->setVelocity({0, 0});
    body->setAngularVelocity(0);
  }
  heroBody->gotoAndStop(1);
  container->setVisible(true);
  container->setScale(1);  // a landing squash cut short by the explosion
  heroFace->setCurrentState(NORMAL_STATE);
  // Also cancels an explosion still waiting on its timeout from dead().
  tweenPool()->clear();
  setPosition(point.x, point.y - RESPAWN_HEIGHT);
  // Brought up to date at once, without waiting for the next update.
  posX = runtime::toInt32(x());
  posY = runtime::toInt32(y());
}

void Hero::gotoExit(std::int32_t exitX, std::int32_t exitY) {
  heroFace->setCurrentState(HAPPY_STATE);
  heroFace->addFrameAction(heroFace->totalFrames(), tavik::FrameAction::bind<&Hero::stopHappyFace>(this));
  heroFace->play();
  // Puts the pivot back at the centre so that the final shrink closes on the middle of the ball. A
  // second call would shift it again, so this runs once per life.
  placePivot(-BODY_RADIUS);
  if (body && body->space()) body->space()->remove(body);
  isComplete = true;
  onTheGround = false;
  playSound("HappyShout_" + std::to_string(happySound + 1));
  // Shouts 1 to 4 take turns: index 3 plays HappyShout_4 and then wraps to 0.
  happySound = (happySound + 1) % 4;

  // In ticks: the face turns upright and x arrives by 15, y by 25, the ball shrinks from 35 to 75,
  // and the shine starts at 65, while the ball is still closing.
  tavik::TK_TweenPool* pool = tweenPool();
  tavik::TimeOptions face;
  face.time = 15;
  pool->addTween(heroFace, {{"rotation", 0}}, face);
  tavik::TimeOptions slideX;
  slideX.time = 15;
  slideX.ease = tavik::TK_Easing::quadOut;
  pool->addTween(this, {{"x", static_cast<double>(exitX)}}, slideX);
  tavik::TimeOptions slideY;
  slideY.time = 25;
  slideY.ease = tavik::TK_Easing::backOut;
  pool->addTween(this, {{"y", static_cast<double>(exitY) - 10}}, slideY);
  tavik::TimeOptions shrink;
  shrink.time = 40;
  shrink.delay = 35;
  shrink.ease = tavik::TK_Easing::backIn;
  pool->addTween(container, {{"scaleX", 0}, {"scaleY", 0}}, shrink);
  pool->addTimeout(65, [this] { showPortalShine(); });
}

void Hero::stopHappyFace() {
  // Holds the smile on its last frame, unless another face has been set since.
  if (heroFace && heroFace->currentState() == HAPPY_STATE) heroFace->pause();
}

void Hero::showPortalShine() {
  playSound("PortalSparkle");
  if (portalShine) portalShine->dispose();
  portalShine = createSpriteView(art("PortalShine"), true);
  tavik::TimeOptions shine;
  shine.time = 15;
  shine.reverse = true;
  shine.removeChild = true;
  // Grows from 0.1 to full size in 15 ticks, shrinks back, and is then removed.
  tweenPool()->addTween(portalShine, {{"init_scale", 0.1}, {"scale", 1}}, shine);
}

}  // namespace script
