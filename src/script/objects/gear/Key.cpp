/*
 * Carries a key through pickup, the flight to the HUD and the flight to a door. collectToGUI swaps
 * the world sprites for one clip, which openDoor later reuses, so openDoor does nothing without
 * it. Position and scale are tweened on the clip itself and rotation on turn_, whose angle carries
 * over from one flight to the next.
 */
#include "script/objects/gear/Key.h"

#include <cmath>

#include "physics/Shape.h"
#include "script/constants/CallbackTypes.h"
#include "script/constants/ObjectType.h"
#include "script/gameplay/Game.h"
#include "script/media/Sounds.h"
#include "tavik/platform/tweener/TK_Easing.h"
#include "tavik/platform/tweener/TK_TweenPool.h"

namespace script {

void Key::Turn::setTweenProperty(std::string_view, double value) {
  angle = value;
  if (view) view->setRotation(value);
}

void Key::resetFields() {
  Super::resetFields();
  enableUpdate = true;
  enableTweener = true;
  clip = nullptr;
  collected = false;
  sprite = shine = nullptr;
  body.reset();
  spin = 0;
  turn_ = Turn();
}

void Key::createView() {
  shine = createSpriteView(art("StarShine"));
  sprite = createSpriteView(art("KeySprite"), true);
}

void Key::createPhysic(const physics::BodyPtr&) {
  body = physics::Body::create(physics::BodyType::Kinematic);
  body->setPosition({x(), y()});
  body->addCircle(RADIUS).setSensor(true);
  tagBody(*body, {CallbackTypes::COLLECTABLE}, ObjectType::KEY);
  addBody(body);
}

const runtime::ClassInfo* Key::getEditorPreview() const { return &art("KeySprite"); }

void Key::update() {
  if (collected || !sprite) return;
  // The remainder wraps the angle: 357 + 3 gives 0.
  spin = std::fmod(spin + SPIN, 360.0);
  sprite->setRotation(spin);
}

void Key::collectedBy(Game& game) { game.collectKey(*this); }

void Key::collect() {
  if (collected) return;
  setEnableHotUpdate(true);
  collected = true;
  removeAllBodies();  // after the hot switch, which would put listed bodies back
}

// The turn starts from whatever angle turn_ holds, so that must be set before the first call.
void Key::turnClip(double to, double time, tavik::EaseFunction ease, tavik::TweenCallback onComplete) {
  tavik::TimeOptions turning;
  turning.time = time;
  turning.ease = ease;
  turning.onComplete = std::move(onComplete);
  tweenPool()->addTween(&turn_, {{"rotation", to}}, turning);
}

void Key::collectToGUI(runtime::Point startPos, runtime::Point endPos) {
  if (clip) return;
  clip = createClipView(art("GuiKey"), true, 1);
  clip->gotoAndStop(1);
  turn_.view = clip;
  // The clip takes over at the sprite's angle; from 90 it turns the remaining 270 degrees to 360.
  turn_.angle = spin;
  clip->setRotation(spin);
  if (sprite) sprite->dispose();
  if (shine) shine->dispose();
  // Nulled because update tests sprite before using it.
  sprite = shine = nullptr;
  clip->setPosition(startPos.x, startPos.y);
  tavik::TimeOptions flight;
  flight.time = GUI_FLIGHT_TIME;
  flight.ease = tavik::TK_Easing::quadOut;
  flight.onComplete = [this] { onCollected(); };
  tweenPool()->addTween(clip, {{"x", endPos.x}, {"y", endPos.y}, {"scale", 1}}, flight);
  turnClip(360, GUI_FLIGHT_TIME, tavik::TK_Easing::quadOut);
}

void Key::onCollected() {
  if (!clip) return;
  clip->gotoAndStop(2);
  tavik::TimeOptions pulse;
  pulse.time = PULSE_TIME;
  pulse.reverse = true;
  tweenPool()->addTween(clip, {{"scale", PULSE_SCALE}}, pulse);
}

void Key::openDoor(runtime::Point startPos, runtime::Point endPos) {
  if (!clip) return;
  // Set here too, as the HUD flight that normally ends on frame 2 may be cut short below.
  clip->gotoAndStop(2);
  // startPos is taken as the top left corner, and half the size is added: a 20 px wide clip at 100
  // goes to 110.
  clip->setPosition(startPos.x + clip->width() / 2, startPos.y + clip->height() / 2);
  tavik::TK_TweenPool* pool = tweenPool();
  // Both targets are cleared, or a HUD flight still running would compete with the new tweens for
  // the same properties.
  pool->remove(clip);
  pool->remove(&turn_);
  pool->addTimeout(LOCK_SOUND_DELAY, [this] { playSound(Sounds::OpenLock); });
  tavik::TimeOptions flight;
  flight.time = DOOR_FLIGHT_TIME;
  flight.ease = tavik::TK_Easing::quadOut;
  flight.onComplete = [this] {
    turnClip(180, TURN_TIME, tavik::TK_Easing::linear);
    tavik::TimeOptions shrink;
    shrink.time = SHRINK_TIME;
    shrink.ease = tavik::TK_Easing::backIn;
    // The shrink ends last, at 35 + 25 = 60 ticks against 59 for the turn, so the key is destroyed
    // here.
    shrink.onComplete = [this] { destructor(); };
    tweenPool()->addTween(clip, {{"scale", 0}}, shrink);
  };
  pool->addTween(clip, {{"x", endPos.x}, {"y", endPos.y}, {"scale", 1}}, flight);
  // A key that finished its HUD flight is already at 360 and flies without turning; one cut short
  // at 300 turns the last 60.
  turnClip(360, DOOR_FLIGHT_TIME, tavik::TK_Easing::quadOut);
}

}  // namespace script
