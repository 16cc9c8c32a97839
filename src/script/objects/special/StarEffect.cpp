/*
 * Starts three tweens on the object itself once it has been created: turn, grow and shrink, the
 * last of which ends its life.
 */
#include "script/objects/special/StarEffect.h"

#include "script/constants/SortingPriority.h"
#include "script/objects/base/LevelObject.h"
#include "tavik/platform/display/views/TK_SpriteView.h"
#include "tavik/platform/math/TK_Math.h"
#include "tavik/platform/tweener/TK_TweenPool.h"

namespace script {

void StarEffect::resetFields() {
  Super::resetFields();
  enableTweener = true;
  sortingPriority = SortingPriority::EFFECTS;
}

void StarEffect::createView() {
  spriteView = tavik::TK_SpriteView::create(art("CatchStarShine"), false);
  addView(spriteView);
}

void StarEffect::onObjectCreated() {
  double angle = tavik::TK_Math::random(20, 50, true);
  if (tavik::TK_Math::randomBoolean()) angle = -angle;
  setScale(0.2);
  tavik::TK_TweenPool* pool = tweenPool();
  tavik::TimeOptions turn;
  turn.time = 39;
  pool->addTween(this, {{"rotation", angle}}, turn);
  tavik::TimeOptions grow;
  grow.time = 20;
  pool->addTween(this, {{"scale", 1}}, grow);
  tavik::TimeOptions shrink;
  shrink.time = 20;
  // Shrink waits out grow's 20 ticks, so the two do not pull at the scale together.
  shrink.delay = 20;
  // Turn lasts 39 ticks and shrink ends at 20 + 20 = 40, so the turn is finished by now.
  shrink.onComplete = [this] { destructor(); };
  pool->addTween(this, {{"scale", 0}}, shrink);
  setEnableHotUpdate(true);
}

}  // namespace script
