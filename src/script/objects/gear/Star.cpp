/*
 * Runs a star from entering the game to being picked up. enteredGame reports it to the game,
 * collectedBy hands the pickup to the game's own call for stars, and collect() plays the ending
 * and destroys the object. Until then update rocks the view by turning it a fixed step each tick.
 */
#include "script/objects/gear/Star.h"

#include "physics/Shape.h"
#include "script/constants/CallbackTypes.h"
#include "script/constants/ObjectType.h"
#include "script/gameplay/Game.h"
#include "script/objects/base/LevelObject.h"
#include "tavik/platform/display/views/TK_ClipView.h"
#include "tavik/platform/display/views/TK_SpriteView.h"
#include "tavik/platform/tweener/TK_TweenPool.h"

namespace script {

void Star::resetFields() {
  Super::resetFields();
  enableTweener = true;
  enableUpdate = tavik::TK_View::gpuMode;
  star_ = shine_ = nullptr;
  reverseRotation = false;
  collected_ = false;
  body.reset();
}

void Star::enteredGame(Game& game) {
  Super::enteredGame(game);
  game.starEntered();
}

// Replaces the default, which would call collect() directly, so the star shrinks only once the
// game's call leads there.
void Star::collectedBy(Game& game) { game.collectStar(*this); }

void Star::createView() {
  if (tavik::TK_View::gpuMode) {
    shine_ = createSpriteView(art("StarShine"), true);
    star_ = createSpriteView(art("StarSprite"), true);
  } else {
    star_ = createClipView(art("StarItem"));
  }
}

void Star::createPhysic(const physics::BodyPtr&) {
  body = physics::Body::create(physics::BodyType::Kinematic);
  body->setPosition({x(), y()});
  // A sensor reports the touch without pushing the hero away.
  body->addCircle(RADIUS).setSensor(true);
  tagBody(*body, {CallbackTypes::COLLECTABLE}, ObjectType::STAR);
  addBody(body);
}

const runtime::ClassInfo* Star::getEditorPreview() const { return &art("StarSprite"); }

void Star::update() {
  double r = rotation();
  // The direction changes only beyond the limit: starting from 0, a rotation of 12 still grows to
  // 12.75, and the next tick turns back to 12.
  if (r > MAX_ROTATION) {
    reverseRotation = true;
  } else if (r < -MAX_ROTATION) {
    reverseRotation = false;
  }
  setRotation(reverseRotation ? r - ROTATION_SPEED : r + ROTATION_SPEED);
}

void Star::collect() {
  if (collected_) return;
  // Set before the tween starts, so another call while the star shrinks cannot start a second one.
  collected_ = true;
  setEnableHotUpdate(true);
  removeAllBodies();  // after the hot switch, which would put listed bodies back
  tavik::TimeOptions timing;
  timing.time = SHRINK_TIME;
  timing.onComplete = [this] { destructor(); };
  tweenPool()->addTween(this, {{"scaleX", 0}, {"scaleY", 0}}, timing);
}

}  // namespace script
