/*
 * Turns the number of bodies over a sensor strip into press and release events. createPhysic makes
 * two bodies but keeps only the sensor in the body field, which update() polls; pushed remembers
 * the last state, so linked objects are activated on a change and not on every update. Separately,
 * syncedChild tracks one linked box for allowRemoveSyncedChild().
 */
#include "script/objects/gear/Button.h"

#include <array>
#include <cmath>

#include "physics/Shape.h"
#include "runtime/Numbers.h"
#include "script/constants/Friction.h"
#include "script/constants/SortingPriority.h"
#include "script/media/Sounds.h"
#include "script/objects/gear/base/IActivatable.h"
#include "script/objects/gear/base/PushedObject.h"
#include "tavik/platform/tweener/TK_TweenPool.h"

namespace script {

void Button::resetFields() {
  Super::resetFields();
  enableTweener = true;
  enableUpdate = true;
  autoSycnJoints = true;
  sortingPriority = SortingPriority::ZERO;
  pushed = false;
  top = base = nullptr;
  body.reset();
  syncedChild = nullptr;
}

void Button::createView() {
  top = createSpriteView(art("ButtonTop"));
  base = createSpriteView(art("ButtonBase"));
}

const runtime::ClassInfo* Button::getEditorPreview() const { return &art("ButtonSprite"); }

void Button::createPhysic(const physics::BodyPtr&) {
  const std::array<physics::Vec2, 4> trapezoid = {{{-21, -2}, {21, -2}, {30, 2}, {-30, 2}}};
  physics::BodyPtr solid = physics::Body::create(physics::BodyType::Static);
  solid->addPolygon(trapezoid, Friction::GROUND());
  solid->setPosition({x(), y()});
  addBody(solid);
  body = physics::Body::create(physics::BodyType::Static);
  body->addBox(26, 6, {0, -6}).setSensor(true);
  body->setPosition({x(), y()});
  addBody(body);
}

void Button::addRelationship(tavik::TK_GameObject* object, bool syncronize) {
  Super::addRelationship(object, syncronize);
  // Linking another kind of object leaves the current box in place; a second pushable box replaces
  // it.
  if (auto* box = dynamic_cast<PushedObject*>(object)) syncedChild = box;
}

void Button::forgetRelationship(tavik::TK_GameObject* object) {
  // Drops the pointer so that allowRemoveSyncedChild() does not read a forgotten box.
  if (object == syncedChild) syncedChild = nullptr;
  Super::forgetRelationship(object);
}

bool Button::allowRemoveSyncedChild() {
  if (!syncedChild || syncedChild->isDestroyed()) return true;
  // The limit itself still holds the group: with the button at x 300, a box at 370 gives false and
  // one at 371 gives true. Height plays no part.
  return std::abs(runtime::toInt32(syncedChild->x() - x())) > BOX_DISTANCE;
}

void Button::update() {
  if (!body) return;
  std::size_t pressing = 0;
  body->forEachInteraction([&](const physics::InteractionView&) { ++pressing; });
  tavik::TimeOptions move;
  // A count falling from 2 to 1 matches neither branch. In both branches pushed changes after
  // activateLinked(), so during that call it still holds the old state.
  if (pushed && pressing == 0) {
    move.time = RELEASE_TIME;
    tweenPool()->addTween(top, {{"y", 0}}, move);
    activateLinked(*this);
    pushed = false;
  } else if (!pushed && pressing > 0) {
    playSound(Sounds::Button);
    move.time = PRESS_TIME;
    tweenPool()->addTween(top, {{"y", PRESS_DEPTH}}, move);
    activateLinked(*this);
    pushed = true;
  }
}

}  // namespace script
