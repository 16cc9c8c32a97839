// STAND-IN: see Chest.h.
#include "script/objects/gear/Chest.h"

#include "script/constants/CallbackTypes.h"
#include "script/objects/base/StandInParts.h"
#include "tavik/platform/media/TK_SoundPlayer.h"
#include "tavik/platform/tweener/TK_TweenPool.h"

namespace script {

Chest::Chest() : onCollect_(tavik::TK_Signal<tavik::TK_GameObject*>::create()) {}

void Chest::constructor() {
  TK_PhysicObject::constructor();
  opened = false;
  bays = nullptr;
  ticks_ = 0;
}

void Chest::createView() { stand_in::picture(bmdContainer, 0x8A5A2A, 80, 60); }

void Chest::createPhysic(const physics::BodyPtr&) {
  physics::BodyPtr b = stand_in::body(x(), y(), false, {CallbackTypes::CHEST});
  stand_in::box(b, 80, 60);
  addBody(b, this);
}

void Chest::open() {
  if (opened) return;
  opened = true;
  ticks_ = 0;
  tavik::TK_SoundPlayer::play("Chest");
  setEnableHotUpdate(true);
}

void Chest::update() {
  if (!opened) return;
  ++ticks_;
  if (ticks_ == 1) removeAllBodies();
  if (ticks_ == RISE_TICKS) onCollect_->dispatch(this);
}

void Chest::collectToGUI(runtime::Point startPos, runtime::Point endPos) {
  if (bays) return;
  tavik::TK_ViewContainer* treasure = tavik::TK_ViewContainer::create();
  stand_in::picture(treasure->bmdContainer, 0xFFD23A, 30, 24, true);
  treasure->setPosition(startPos.x, startPos.y);
  bays = treasure;
  tweenPool()->addTween(bays, {{"x", endPos.x}, {"y", endPos.y}}, {.time = 45, .onComplete = [this] {
                                                                   if (bays) bays->setVisible(false);
                                                                 }});
}

void Chest::destructor() {
  if (bays) {
    tweenPool()->remove(bays);
    bays->dispose();
    bays = nullptr;
  }
  TK_PhysicObject::destructor();
}

}  // namespace script
