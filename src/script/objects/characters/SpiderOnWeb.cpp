/*
 * Drives a hanging enemy up and down its thread by velocity alone. The clip's current state
 * doubles as the direction of travel: update reads it, sets the speed and flips it at either end,
 * while collide flips it early. The web is a separate game object, a child of the spider's view
 * until onObjectCreated moves it into the world; only then are minY and maxY fixed, so the length
 * has to be set before creation to shape the path. Access to the web goes through web(), which
 * yields null once its life has ended.
 */
#include "script/objects/characters/SpiderOnWeb.h"

#include <algorithm>
#include <cmath>

#include "physics/Shape.h"
#include "runtime/Numbers.h"
#include "script/Settings.h"
#include "script/assets/Animations.h"
#include "script/constants/CallbackTypes.h"
#include "script/constants/ObjectType.h"
#include "script/objects/gear/Web.h"
#include "tavik/platform/core/TK_Core.h"

namespace script {
namespace {

// The root hangs this far above the top of a thread of `length` pieces.
constexpr double ROOT_OFFSET = 15;
// The top point lies this far below the web's bottom edge.
constexpr double TOP_CLEARANCE = 25;
// The thread reaches this far below the spider's centre.
constexpr double THREAD_REACH = 12;

}  // namespace

void SpiderOnWeb::resetFields() {
  Super::resetFields();
  enableUpdate = true;
  _hasHorns = true;
  isLifted = false;
  minY = maxY = 0;
  clip = nullptr;
  monsterBody = nullptr;
  length_ = START_LENGTH;
  web_ = nullptr;
  webLife_ = {};
}

void SpiderOnWeb::createView() {
  web_ = tavik::TK_GameObject::createObject<Web>();
  webLife_ = runtime::LifeToken(web_);
  web_->setLayer(layer);
  addView(web_);
  clip = createTavikClip(Animations::SPIDER_ON_WEB);
  clip->changeStateTime = CHANGE_STATE_TIME;
  eyeView = dynamic_cast<tavik::TK_ClipView*>(clip->getChildByClass(art("MonsterEaves")));
  monsterBody = dynamic_cast<tavik::TK_ClipView*>(clip->getChildByClass(art("SpiderBody")));
  if (monsterBody) monsterBody->gotoAndStop(2);
  setLength(START_LENGTH);
}

void SpiderOnWeb::onLifeEnd() {
  // After creation the web is no longer among the spider's views, so it has to be ended here
  // explicitly; the life token skips one that has already gone.
  if (Web* w = web()) w->destructor();
  Super::onLifeEnd();
}

Web* SpiderOnWeb::web() const { return webLife_.alive() ? web_ : nullptr; }

bool SpiderOnWeb::setProperty(std::string_view name, const tavik::PropertyValue& value) {
  static const tavik::PropertyTable<SpiderOnWeb> table{{"length", &SpiderOnWeb::setLength},
                                                      {"isLifted", &SpiderOnWeb::isLifted}};
  if (auto stored = table.set(*this, name, value)) return *stored;
  return Super::setProperty(name, value);
}

void SpiderOnWeb::setLength(double pieces) {
  // A fractional length counts in full for the root but is rounded up for the pieces: 2.5 gives 3
  // pieces and a root at -(2.5 x 35 + 15) = -102.5.
  length_ = std::clamp(pieces, 0.0, static_cast<double>(Web::MAX_LENGTH - 1));
  Web* w = web();
  if (!w) return;
  w->setLength(static_cast<std::int32_t>(std::ceil(length_)));
  w->setY(-(length_ * Web::NODE_SIZE + ROOT_OFFSET));
}

void SpiderOnWeb::createPhysic(const physics::BodyPtr&) {
  body = physics::Body::create(physics::BodyType::Dynamic);
  body->setAllowMovement(false);
  body->setAllowRotation(false);
  body->setPosition({x(), y()});
  body->addCircle(RADIUS);
  tagBody(*body, {CallbackTypes::ENEMY}, ObjectType::ENEMY);
  addBody(body, this);
}

void SpiderOnWeb::onObjectCreated() {
  Super::onObjectCreated();
  if (Web* w = web()) {
    removeView(w);
    // Until now the web's position was relative to the spider; adding the spider's own turns it
    // into world coordinates, keeping the root where it was.
    w->setPosition(x() + w->x(), y() + w->y());
    if (tavik::TK_Core* c = core()) c->createObject(w, layer);
    minY = runtime::toInt32(y() - w->height() + TOP_CLEARANCE);
  } else {
    minY = runtime::toInt32(y());
  }
  // Both ends are taken from the placed position, so they must be computed before a lifted spider
  // is moved to its top point.
  maxY = runtime::toInt32(y());
  if (isLifted && minY < maxY) {
    setPosition(x(), minY);
    body->setPosition({x(), static_cast<double>(minY)});
    clip->setCurrentState(FALL);
  }
  // One update sizes the thread for the starting height; the speed it sets is then cleared, so the
  // spider starts at rest.
  update();
  body->setVelocity({0, 0});
}

void SpiderOnWeb::update() {
  if (!clip) return;
  const double at = y();
  double speed = 0;
  if (minY < maxY) {
    // The last step of a climb or a drop ends on the end point, never past it.
    const double step = 1.0 / Settings::PHYSIC_SPEED;
    if (clip->currentState() == FALL) {
      // With 3 px left the speed is capped at 3 / step, which covers exactly those 3 px in one
      // physics step. Beyond the end the difference turns negative and brings the spider back.
      speed = std::min(FALL_SPEED, (maxY - at) / step);
      if (at >= maxY) clip->setCurrentState(LIFT);
    } else {
      speed = -std::min(LIFT_SPEED, (at - minY) / step);
      if (at <= minY) clip->setCurrentState(FALL);
    }
  }
  if (body && !isDead) body->setVelocity({0, speed});
  // At the top point this is 12 / 35, rounded up to 1 piece; 35 px lower it is 47 / 35, so 2
  // pieces.
  if (Web* w = web()) w->setLength(static_cast<std::int32_t>(std::ceil((at + THREAD_REACH - minY) / Web::NODE_SIZE)));
}

void SpiderOnWeb::collide() {
  if (clip && clip->currentState() == FALL) clip->setCurrentState(LIFT);
}

const runtime::ClassInfo* SpiderOnWeb::getEditorPreview() const { return &art("SpiderOnWebPreview"); }

}  // namespace script
