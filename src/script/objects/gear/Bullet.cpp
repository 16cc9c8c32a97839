/*
 * Flies a disc at constant speed along one axis until it bursts on contact or is destroyed out of
 * view. init() has to come after resetFields(), which clears the direction, and before
 * onObjectCreated(), which turns it into a velocity. Once burst_ is set the body is gone, and the
 * explosion clip decides when the object ends.
 */
#include "script/objects/gear/Bullet.h"

#include <cmath>
#include <cstdlib>

#include "physics/Limits.h"
#include "physics/Shape.h"
#include "runtime/Numbers.h"
#include "script/constants/CallbackTypes.h"
#include "script/constants/ObjectType.h"
#include "script/constants/SortingPriority.h"
#include "script/media/Sounds.h"
#include "tavik/platform/tweener/TK_TweenPool.h"

namespace script {

bool Bullet::Shot::valid() const {
  auto inWorld = [](double v) { return std::isfinite(v) && std::abs(v) <= physics::Limits::kMaxCoordinate; };
  return inWorld(from.x) && inWorld(from.y);
}

void Bullet::resetFields() {
  Super::resetFields();
  enableTweener = true;
  enableUpdate = true;
  sortingPriority = SortingPriority::EFFECTS;
  vertical = false;
  flip = false;
  startPosition = 0;
  view = nullptr;
  burstEffect = nullptr;
  body.reset();
  burst_ = false;
}

void Bullet::init(bool isVertical, bool towardLarger) {
  vertical = isVertical;
  flip = towardLarger;
}

void Bullet::createView() { view = createSpriteView(art("SpitterBullet")); }

void Bullet::createPhysic(const physics::BodyPtr&) {
  body = physics::Body::create(physics::BodyType::Dynamic);
  body->setAllowMovement(false);
  body->addCircle(RADIUS);
  tagBody(*body, {CallbackTypes::BULLET}, ObjectType::BULLET);
  addBody(body, this);
}

void Bullet::onObjectCreated() {
  Super::onObjectCreated();
  const double speed = flip ? SPEED : -SPEED;
  body->setPosition({x(), y()});
  body->setVelocity(vertical ? physics::Vec2{0, speed} : physics::Vec2{speed, 0});
  startPosition = runtime::toInt32(vertical ? y() : x());
  gameTimeout(1, [this] { watchOffScreen(); });
}

// Signed: a vertical bullet that started at y 300 and is now at y -701 gives -1001, so callers
// compare the absolute value.
std::int32_t Bullet::travelled() const { return runtime::toInt32((vertical ? y() : x()) - startPosition); }

void Bullet::update() {
  if (!isAdded() && std::abs(travelled()) > MAX_DISTANCE) destructor();
}

void Bullet::watchOffScreen() {
  // The burst test must come first, because onCollide() has reset body by then. Once the view is
  // added the watch stops for good; onViewRemoved() takes over.
  if (burst_ || isAdded()) return;
  if (!body->inSpace() || std::abs(travelled()) > MAX_DISTANCE) {
    destructor();
    return;
  }
  gameTimeout(1, [this] { watchOffScreen(); });
}

void Bullet::onViewRemoved() { destructor(); }

void Bullet::onCollide() {
  if (burst_) return;
  // Set before the body is removed, so a further contact report finds the flag and cannot start a
  // second explosion.
  burst_ = true;
  removeAllBodies();
  body.reset();
  burstEffect = createClipView(art("GreenExplode"), true, BURST_FPS);
  burstEffect->setScaleX(BURST_SCALE);
  burstEffect->setScaleY(BURST_SCALE);
  burstEffect->addFrameAction(burstEffect->totalFrames(), tavik::FrameAction::bind<&Bullet::destructor>(this));
  burstEffect->play();
  tavik::TimeOptions shrink;
  shrink.time = SHRINK_TIME;
  tweenPool()->addTween(view, {{"scaleX", 0}, {"scaleY", 0}}, shrink);
  playSoundEffect(Sounds::SpitEffect);
}

}  // namespace script
