/*
 * Shows a respawn post whose flag is either raised or lowered, and passes the hero's arrival on to
 * the game. heroAtCheckPoint() changes nothing here itself; the state changes through activate(),
 * deactivate() or the level property. activate() animates the flag with two chained tweens, while
 * setActive() switches it at once.
 */
#include "script/objects/gear/CheckPoint.h"

#include "physics/Shape.h"
#include "script/constants/CallbackTypes.h"
#include "script/constants/ObjectType.h"
#include "script/constants/SortingPriority.h"
#include "script/gameplay/Game.h"
#include "script/objects/base/LevelObject.h"
#include "tavik/platform/tweener/TK_TweenPool.h"

namespace script {

void CheckPoint::resetFields() {
  Super::resetFields();
  enableTweener = true;
  sortingPriority = SortingPriority::BACK_GEAR;
  flag = nullptr;
  column = nullptr;
  body.reset();
  _active = false;
}

void CheckPoint::heroAtCheckPoint() {
  if (Game* g = game(); g && !active()) g->setCheckPoint(this);
}

void CheckPoint::createView() {
  flag = createClipView(art("CheckPointFlag"), true, 60, 0, -13);
  flag->stop();
  column = createSpriteView(art("CheckPointColumn"));
}

void CheckPoint::createPhysic(const physics::BodyPtr&) {
  body = physics::Body::create(physics::BodyType::Static);
  body->setPosition({x(), y()});
  // From (-35, -150) to (15, 30) around the position.
  body->addBox(50, 180, {-10, -60}).setSensor(true);
  tagBody(*body, {CallbackTypes::CHECK_POINT}, ObjectType::CHECK_POINT);
  addBody(body);
}

const runtime::ClassInfo* CheckPoint::getEditorPreview() const { return &art("CheckPointSprite"); }

bool CheckPoint::setProperty(std::string_view name, const tavik::PropertyValue& value) {
  static const tavik::PropertyTable<CheckPoint> table{{"active", &CheckPoint::setActive}};
  if (auto stored = table.set(*this, name, value)) return *stored;
  return Super::setProperty(name, value);
}

void CheckPoint::setActive(bool v) {
  _active = v;
  // Without a view only the state is stored.
  if (!flag) return;
  flag->setScaleX(v ? -1 : 1);
  flag->gotoAndStop(v ? 2 : 1);
}

void CheckPoint::activate() {
  // Written directly, since setActive() would flip the flag at once and leave nothing to animate.
  _active = true;
  setEnableHotUpdate(true);
  tavik::TK_TweenPool* pool = tweenPool();
  tavik::TimeOptions narrow;
  narrow.time = TWEEN_TIME;
  // The picture changes at zero width, where the swap cannot be seen: x scale runs from 1 to 0 in
  // ticks 0 to 10, then from 0 to -1 in ticks 10 to 20.
  narrow.onComplete = [this] {
    if (flag) flag->gotoAndStop(2);
  };
  pool->addTween(flag, {{"scaleX", 0}}, narrow);
  tavik::TimeOptions widen;
  widen.time = TWEEN_TIME;
  widen.delay = TWEEN_TIME;
  widen.onComplete = [this] { setEnableHotUpdate(false); };
  pool->addTween(flag, {{"scaleX", -1}}, widen);
  playSound("CheckPoint");
}

void CheckPoint::deactivate() {
  // The tweens go first, or a running turn would raise the flag again after setActive(false). Hot
  // updating is ended here because the dropped turn no longer does it.
  if (_tweenPool && flag) _tweenPool->remove(flag);
  if (enableHotUpdate()) setEnableHotUpdate(false);
  setActive(false);
}

}  // namespace script
