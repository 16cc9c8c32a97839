/*
 * Rolls a ball after the hero by steering the horizontal velocity of its physics body, with
 * optional sleeping, locked and hot modes. Each update either looks for a reason to wake or
 * steers, then decides whether the ball should keep updating off screen. Waking spans several
 * ticks: wakeUp frees the body at once, but isSleeping_ stays true until the face has turned, and
 * steering waits for that. respawn has to undo all of these flags together, along with any running
 * turn of the face.
 */
#include "script/objects/characters/SpikeBall.h"

#include <cmath>
#include <cstdlib>

#include "physics/Material.h"
#include "physics/Shape.h"
#include "runtime/Numbers.h"
#include "script/constants/CallbackTypes.h"
#include "script/constants/ObjectType.h"
#include "script/gameplay/Game.h"
#include "script/objects/characters/Hero.h"
#include "tavik/platform/math/TK_Math.h"
#include "tavik/platform/tweener/TK_TweenPool.h"

namespace script {

void SpikeBall::resetFields() {
  Super::resetFields();
  _hasHorns = true;
  editorPivot = {0, 2};
  enableUpdate = true;
  maxSpeed = 300;
  reactionDelay = 0;
  useHotUpdate = false;
  useHotAwake = true;
  useRespawn = false;
  lockMoving = false;
  delay = 0;
  side = false;
  wakeUpProgress = false;
  awaked = false;
  hasBeenLocked = false;
  start = {};
  bodyView = nullptr;
  face = nullptr;
  mouth = nullptr;
  isSleeping_ = false;
  hotWanted_ = false;
  hotSwitchPending_ = false;
}

void SpikeBall::createView() {
  bodyView = createSpriteView(art("SpikeBallBody"), true);
  face = createViewContainer();
  auto* eyes = keep(face->createClipView(art("MonsterEaves"), true, 60, 1, -8));
  eyeView = eyes;
  mouth = keep(face->createSpriteView(art("MonsterMounth"), true, 0, 16));
}

bool SpikeBall::setProperty(std::string_view name, const tavik::PropertyValue& value) {
  static const tavik::PropertyTable<SpikeBall> table{
      {"maxSpeed", &SpikeBall::maxSpeed},       {"reactionDelay", &SpikeBall::reactionDelay},
      {"useHotUpdate", &SpikeBall::useHotUpdate}, {"useHotAwake", &SpikeBall::useHotAwake},
      {"isSleeping", &SpikeBall::setIsSleeping}, {"useRespawn", &SpikeBall::useRespawn},
      {"lockMoving", &SpikeBall::lockMoving}};
  if (auto stored = table.set(*this, name, value)) return *stored;
  return Super::setProperty(name, value);
}

void SpikeBall::setIsSleeping(bool v) {
  isSleeping_ = v;
  if (eyeView) eyeView->setCurrentFrame(v ? SLEEPING_EYES_FRAME : 1);
  if (face) face->setRotation(v ? 180 : 0);
}

void SpikeBall::createPhysic(const physics::BodyPtr&) {
  body = physics::Body::create(physics::BodyType::Dynamic);
  body->addCircle(RADIUS, {}, physics::Material::create(ELASTICITY, FRICTION, FRICTION, 1, FRICTION));
  body->setPosition({x(), y()});
  tagBody(*body, {CallbackTypes::ENEMY}, ObjectType::ENEMY);
  addBody(body, this);
}

void SpikeBall::onObjectCreated() {
  Super::onObjectCreated();
  start = {x(), y()};
  // Setting the sleeping flag changes only the picture; the body is frozen here, so a ball that is
  // to hang must have the flag before it is created.
  if (!isSleeping_) return;
  if (body) {
    body->setAllowMovement(false);
    body->setAllowRotation(false);
  }
  // Holds the eyes still on the sleeping frame until wakeUp or respawn plays them on.
  if (eyeView) eyeView->gotoAndStop(SLEEPING_EYES_FRAME);
}

void SpikeBall::enteredGame(Game& game) {
  Super::enteredGame(game);
  game.spikeBallEntered(*this);
}

void SpikeBall::onLifeEnd() {
  // Tells the game the ball is leaving, the counterpart of the call in enteredGame, before the
  // base class ends the object's life.
  if (Game* g = game()) g->spikeBallLeft(*this);
  Super::onLifeEnd();
}

const runtime::ClassInfo* SpikeBall::getEditorPreview() const { return &art("SpikeBallPreview"); }

void SpikeBall::update() {
  // A locked ball skips everything below, including waking and the hot switch.
  if (isDead || lockMoving || !body) return;
  const std::int32_t hx = Hero::posX, hy = Hero::posY;
  if (isSleeping_) {
    // A body that may not move marks a ball still hanging, so one already dropping is not woken
    // again. At x 200 it reacts to a hero lower down between x 166 and 234.
    if (!body->allowMovement() && hy > y() && std::abs(hx - x()) <= RADIUS) wakeUp();
  } else {
    const Hero* h = hero();
    if (h && !h->lockHero && (awaked || std::abs(hy - y()) <= RADIUS)) steer(hx);
    // The face is carried by the rolling view, so the opposite angle keeps it upright.
    if (face) face->setRotation(-rotation());
  }
  if (!useHotUpdate || isDead) return;
  const double dx = runtime::toInt32(x()) - hx, dy = runtime::toInt32(y()) - hy;
  const std::int32_t distance = runtime::toInt32(std::hypot(dx, dy));
  // While a switch is pending the wanted value stands for the current one, so the same change is
  // not requested again every update.
  const bool hot = hotSwitchPending_ ? hotWanted_ : enableHotUpdate();
  if (hot && distance >= HOT_DISTANCE) switchHot(false);
  if (!hot && distance < HOT_DISTANCE) switchHot(true);
}

void SpikeBall::steer(std::int32_t hx) {
  if (useHotAwake) awaked = true;
  const bool left = hx - x() < 0;
  // With reactionDelay 3, three updates only count and leave the velocity alone, and the fourth
  // steers. Since side starts false, a first chase to the left waits as well.
  if (left != side && delay < reactionDelay) {
    ++delay;
    return;
  }
  const double speed = hx < x() ? -maxSpeed : maxSpeed;
  const physics::Vec2 v = body->velocity();
  // From rest toward 300 the speed goes to 21, then about 40.5 px/s; the vertical part is kept so
  // that gravity still acts.
  body->setVelocity({tavik::TK_Math::smoothMove(v.x, speed, STEERING), v.y});
  side = left;
  delay = 0;
}

void SpikeBall::switchHot(bool on) {
  hotWanted_ = on;
  // Calls made while a switch is pending only change hotWanted_; the single callback applies the
  // latest value.
  if (hotSwitchPending_) return;
  auto apply = [this] {
    hotSwitchPending_ = false;
    if (!isDead && enableHotUpdate() != hotWanted_) setEnableHotUpdate(hotWanted_);
  };
  hotSwitchPending_ = true;
  // If no timeout could be set the change is made at once; otherwise the pending flag would stay
  // up and block later switches.
  if (!gameTimeout(1, apply)) apply();
}

void SpikeBall::wakeUp() {
  // wakeUpProgress is cleared only by respawn, so a second touch during or after the drop does
  // nothing.
  if (wakeUpProgress || isDead || !body) return;
  wakeUpProgress = true;
  if (eyeView) eyeView->play();
  body->setAllowMovement(true);
  body->setAllowRotation(true);
  body->setVelocity({body->velocity().x, WAKE_SPEED});
  if (face) {
    tavik::TimeOptions turn;
    turn.time = WAKE_TIME;
    turn.onComplete = [this] { setIsSleeping(false); };
    tweenPool()->addTween(face, {{"rotation", 0}}, turn);
  }
  if (useHotAwake) awaked = true;
}

void SpikeBall::heroContact(Hero&) {
  if (isSleeping_) wakeUp();
}

void SpikeBall::collideWithHero(Hero*) {
  if (isDead || !body) return;
  const bool heroLeft = Hero::posX < x();
  body->setAngularVelocity(heroLeft ? PUSH_SPIN : -PUSH_SPIN);
  body->setVelocity({heroLeft ? PUSH_SPEED : -PUSH_SPEED, body->velocity().y});
  if (lockMoving) {
    // Remembers that a touch released the lock, so that respawn can restore it.
    hasBeenLocked = true;
    lockMoving = false;
  }
}

void SpikeBall::onViewRemoved() {
  Super::onViewRemoved();
  awaked = false;
}

void SpikeBall::respawn() {
  if (isDead || !body) return;
  // Must be read before the flags below are cleared; it tells whether the eyes are still stopped
  // and need playing.
  const bool neverWoken = isSleeping_ && !wakeUpProgress;
  // Drops a turn still in progress, which would otherwise go on rotating the face that is set
  // upright below.
  if (face) tweenPool()->remove(face);
  setPosition(start.x, start.y);
  setRotation(0);
  body->setPosition({start.x, start.y});
  body->setVelocity({0, 0});
  body->setAngularVelocity(0);
  body->setRotation(0);
  body->setAllowMovement(true);
  body->setAllowRotation(true);
  setIsSleeping(false);
  if (neverWoken && eyeView) eyeView->play();
  // Clearing the wanted value as well keeps a switch that is still pending from making the ball
  // hot again after the respawn.
  hotWanted_ = false;
  if (enableHotUpdate()) setEnableHotUpdate(false);
  wakeUpProgress = false;
  awaked = false;
  delay = 0;
  if (hasBeenLocked) {
    lockMoving = true;
    hasBeenLocked = false;
  }
}

void SpikeBall::onDeath() {
  tavik::TimeOptions shrink;
  shrink.time = SHRINK_TIME;
  shrink.delay = SHRINK_DELAY;
  shrink.removeChild = true;
  for (tavik::TK_View* view : {static_cast<tavik::TK_View*>(bodyView), static_cast<tavik::TK_View*>(face)})
    if (view) tweenPool()->addTween(view, {{"scaleX", 0}, {"scaleY", 0}}, shrink);
  // Cancels the ball's roll so that the explosion shows upright.
  if (deadEffect) deadEffect->setRotation(-rotation());
}

}  // namespace script
