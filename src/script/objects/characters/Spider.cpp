/*
 * Walks an enemy back and forth between two edges, with optional pauses. The clip holds the
 * walking state: its reverse flag is the direction (set means left) and its RUN state is what lets
 * update() drive the body. Two timeouts that queue each other switch the clip between RUN and
 * STAND. The edges are set as distances from the start and become absolute x positions in
 * onObjectCreated(), so level variables must be stored before that. On death the clip changes to
 * its DEAD state and is then disposed of, after which the view pointers are null.
 */
#include "script/objects/characters/Spider.h"

#include <algorithm>
#include <cmath>

#include "physics/Material.h"
#include "physics/Shape.h"
#include "runtime/Numbers.h"
#include "runtime/Sprite.h"
#include "script/assets/Animations.h"
#include "script/constants/CallbackTypes.h"
#include "script/constants/ObjectType.h"
#include "tavik/platform/math/TK_Math.h"
#include "tavik/platform/tweener/TK_TweenPool.h"

namespace script {
namespace {

constexpr double TICKS_PER_SECOND = 60;

}  // namespace

void Spider::resetFields() {
  Super::resetFields();
  enableUpdate = true;
  invertDirection = false;
  enablePause = false;
  clip = nullptr;
  monsterBody = nullptr;
  enableMove_ = true;
  // Distances in px to either side of the start, until onObjectCreated() turns them into
  // positions.
  leftEdge_ = rightEdge_ = 100;
  minPause_ = 2;
  maxPause_ = 4;
  minDelay_ = 5;
  maxDelay_ = 8;
  wallTimer_ = 0;
  prevX_ = 0;
}

void Spider::createView() {
  clip = createTavikClip(Animations::SPIDER);
  eyeView = dynamic_cast<tavik::TK_ClipView*>(clip->getChildByClass(art("MonsterEaves")));
  monsterBody = dynamic_cast<tavik::TK_ClipView*>(clip->getChildByClass(art("SpiderBody")));
  // The body's frames are pictures to choose from, not an animation: updateHorns() shows frame 1
  // for plain and 2 for horned.
  if (monsterBody) monsterBody->stop();
}

void Spider::updateHorns() {
  if (monsterBody) monsterBody->gotoAndStop(_hasHorns ? 2 : 1);
}

bool Spider::setProperty(std::string_view name, const tavik::PropertyValue& value) {
  static const tavik::PropertyTable<Spider> table{
      {"invertDirection", &Spider::invertDirection}, {"enableMove", &Spider::setEnableMove},
      {"leftEdge", &Spider::setLeftEdge},            {"rightEdge", &Spider::setRightEdge},
      {"enablePause", &Spider::enablePause},         {"minPause", &Spider::setMinPause},
      {"maxPause", &Spider::setMaxPause},            {"minDelay", &Spider::setMinDelay},
      {"maxDelay", &Spider::setMaxDelay}};
  if (auto stored = table.set(*this, name, value)) return *stored;
  return Super::setProperty(name, value);
}

void Spider::setEnableMove(bool v) {
  enableMove_ = v;
  // STAND also stops the steering, since update() returns early in any state but RUN.
  if (clip) clip->fastChangeState(static_cast<std::int32_t>(v ? RUN : STAND));
  redrawPreview();
}

void Spider::setLeftEdge(std::int32_t v) {
  leftEdge_ = v;
  redrawPreview();
}

void Spider::setRightEdge(std::int32_t v) {
  rightEdge_ = v;
  redrawPreview();
}

// The four range setters keep the minimum at or below the maximum by moving the other bound, so
// the last call wins: from 2 to 4, a minimum of 6 gives 6 to 6, and a maximum of 5 after that
// gives 5 to 5.
void Spider::setMinPause(std::uint32_t v) {
  minPause_ = v;
  maxPause_ = std::max(maxPause_, v);
}

void Spider::setMaxPause(std::uint32_t v) {
  maxPause_ = v;
  minPause_ = std::min(minPause_, v);
}

void Spider::setMinDelay(std::uint32_t v) {
  minDelay_ = v;
  maxDelay_ = std::max(maxDelay_, v);
}

void Spider::setMaxDelay(std::uint32_t v) {
  maxDelay_ = v;
  minDelay_ = std::min(minDelay_, v);
}

void Spider::createPhysic(const physics::BodyPtr&) {
  body = physics::Body::create(physics::BodyType::Dynamic);
  body->setAllowRotation(false);
  body->setPosition({x(), y()});
  body->addPolygon(SHAPE, physics::Material::create(0, FRICTION, FRICTION));
  tagBody(*body, {CallbackTypes::ENEMY, CallbackTypes::CAN_SWITCH}, ObjectType::ENEMY);
  addBody(body, this);
}

void Spider::onObjectCreated() {
  Super::onObjectCreated();
  const std::int32_t start = runtime::toInt32(x());
  // With a start at x 500 and the default distances of 100, the spider turns beyond 600 and 400.
  // Running this twice would add the start again.
  rightEdge_ = start + rightEdge_;
  leftEdge_ = start - leftEdge_;
  // A spider set not to move never enters the cycle, because resumeWalking() would put it into
  // RUN.
  if (enableMove_ && enablePause) scheduleStop();
  if (invertDirection) {
    clip->setReverse(true);
    setSpeed(-SPEED);
  }
}

void Spider::setSpeed(double vx) {
  // Only the horizontal speed is replaced; the vertical one is kept so that falling goes on
  // undisturbed.
  if (body && !isDead) body->setVelocity({vx, body->velocity().y});
}

void Spider::update() {
  if (isDead || !clip || clip->currentState() != RUN) return;
  const double at = x();
  if (clip->reverse()) {
    // The flag turns now but the speed follows on the next update: with the edge at 400, a spider
    // at 399 is still sent left once, then right. Exactly 400 does not turn it.
    if (at < leftEdge_) clip->setReverse(false);
    setSpeed(-SPEED);
  } else {
    if (at > rightEdge_) clip->setReverse(true);
    setSpeed(SPEED);
  }
  // Hardly any movement since the last walking update counts as blocked. MAX_WALL_TIMER such
  // updates in a row turn the spider round, and a single freer one starts the count again.
  if (std::abs(at - prevX_) < BLOCKED_DRIFT) {
    if (++wallTimer_ >= MAX_WALL_TIMER) {
      clip->setReverse(!clip->reverse());
      wallTimer_ = 0;
    }
  } else {
    wallTimer_ = 0;
  }
  prevX_ = at;
}

void Spider::scheduleStop() {
  // Seconds to ticks: the default 5 to 8 s of walking become 300 to 480 ticks.
  const double wait = tavik::TK_Math::random(minDelay_, maxDelay_, true) * TICKS_PER_SECOND;
  tweenPool()->addTimeout(wait, [this] { stopWalking(); });
}

void Spider::stopWalking() {
  const double wait = tavik::TK_Math::random(minPause_, maxPause_, true) * TICKS_PER_SECOND;
  tweenPool()->addTimeout(wait, [this] { resumeWalking(); });
  // Nothing here sets the velocity to zero; update() merely stops renewing it while the clip
  // stands.
  if (clip) clip->setCurrentState(STAND);
}

void Spider::resumeWalking() {
  scheduleStop();
  if (clip) clip->setCurrentState(RUN);
}

void Spider::onDeath() {
  tweenPool()->clear();
  if (!clip) return;
  // The action is registered before the switch to DEAD, so it is in place when that state reaches
  // its frame 1.
  clip->addStateFrameAction(1, tavik::FrameAction::bind<&Spider::disposeClip>(this), static_cast<std::int32_t>(DEAD));
  clip->setCurrentState(DEAD);
}

// The clip's bones go with it: the eyes too.
void Spider::disposeClip() {
  if (!clip) return;
  tavik::TK_TavikClip* dying = clip;
  // The pointers are cleared before the clip is disposed of, as the body and eye views are its
  // children; the null checks in the other methods then skip them.
  clip = nullptr;
  monsterBody = nullptr;
  eyeView = nullptr;
  dying->dispose();
}

const runtime::ClassInfo* Spider::getEditorPreview() const { return &art("SpiderSprite"); }

runtime::Rectangle Spider::getEditorRect(const tavik::TK_View* target) const {
  return clip ? clip->getBounds(target) : Super::getEditorRect(target);
}

void Spider::setSelected(bool v) {
  Super::setSelected(v);
  redrawPreview();
}

void Spider::redrawPreview() {
  if (!editorMode || !bmdContainer) return;
  // Clearing comes before the tests below, so deselecting the spider or switching its movement off
  // also erases old arrows.
  bmdContainer->graphics().clear();
  if (!selected() || !enableMove_ || !clip) return;
  const runtime::Rectangle r = clip->getBounds(this);
  const double halfWidth = r.width / 2;
  const auto whole = [](double v) { return runtime::toInt32(v); };
  const std::int32_t middle = whole(r.y + r.height / 2);
  // The edges are read here as distances from the object's own origin. Half the width is added so
  // that the tip marks how far the spider's outer side reaches: 40 px wide and centred, with a
  // right edge of 100, the arrow runs from 20 to 120. An edge of zero or less gets no arrow.
  if (leftEdge_ > 0) drawArrow(whole(r.x), middle, whole(-(leftEdge_ + halfWidth)), middle);
  if (rightEdge_ > 0) drawArrow(whole(r.x + r.width), middle, whole(rightEdge_ + halfWidth), middle);
}

}  // namespace script
