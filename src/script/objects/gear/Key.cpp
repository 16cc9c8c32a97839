// STAND-IN: see Key.h.
#include "script/objects/gear/Key.h"

#include "script/constants/CallbackTypes.h"
#include "script/gameplay/Game.h"
#include "script/objects/base/StandInParts.h"
#include "tavik/platform/tweener/TK_TweenPool.h"

namespace script {

void Key::resetFields() {
  Super::resetFields();
  clip = nullptr;
  flyingToDoor = false;
  doorPos = {};
  collects = 0;
}

void Key::collectedBy(Game& game) { game.collectKey(*this); }

void Key::createView() { stand_in::picture(*this, 0xE0A020, 30, 16); }

void Key::createPhysic(const physics::BodyPtr&) {
  physics::BodyPtr b = stand_in::body(x(), y(), false, {CallbackTypes::COLLECTABLE});
  stand_in::box(b, 30, 30, true);
  addBody(b, this);
}

void Key::collect() {
  ++collects;
  removeAllBodies();
}

void Key::collectToGUI(runtime::Point startPos, runtime::Point endPos) {
  if (clip) return;
  tavik::TK_ViewContainer* picture = keep(tavik::TK_ViewContainer::create());
  stand_in::picture(*picture, 0xE0A020, 24, 12);
  picture->setPosition(startPos.x, startPos.y);
  clip = picture;
  setVisible(false);
  tweenPool()->addTween(clip, {{"x", endPos.x}, {"y", endPos.y}}, {.time = 45});
}

void Key::openDoor(runtime::Point startPos, runtime::Point endPos) {
  if (!clip) return;
  flyingToDoor = true;
  doorPos = endPos;
  clip->setPosition(startPos.x, startPos.y);
  tweenPool()->remove(clip);
  tweenPool()->addTween(clip, {{"x", endPos.x}, {"y", endPos.y}}, {.time = 35, .onComplete = [this] {
                                                                     if (clip) clip->setVisible(false);
                                                                   }});
}

}  // namespace script
