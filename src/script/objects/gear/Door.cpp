// STAND-IN: see Door.h.
#include "script/objects/gear/Door.h"

#include <algorithm>

#include "physics/Space.h"
#include "script/constants/CallbackTypes.h"
#include "script/gameplay/Game.h"
#include "script/gameplay/GameGUI.h"
#include "script/media/Sounds.h"
#include "script/objects/base/StandInParts.h"
#include "tavik/platform/core/TK_Core.h"
#include "tavik/platform/core/TK_Game.h"
#include "tavik/platform/objects/BodyUserData.h"

namespace script {

void Door::resetFields() {
  Super::resetFields();
  hasLock = opened = horisontal = false;
  activations = 0;
  leaf.reset();
  lock.reset();
}

void Door::createView() { stand_in::picture(*this, 0x9A6A3A, 30, 140); }

void Door::createPhysic(const physics::BodyPtr&) {
  leaf = stand_in::body(x(), y(), false, {CallbackTypes::DOOR});
  if (horisontal) {
    stand_in::box(leaf, 140, 30);
  } else {
    stand_in::box(leaf, 30, 140);
  }
  tavik::body_data::set(*leaf, tavik::body_data::IS_GROUND, true);
  if (!opened) addBody(leaf);
  if (hasLock) {
    lock = stand_in::body(x(), y(), false, {CallbackTypes::LOCK});
    stand_in::box(lock, 110, 140, true);
    addBody(lock);
  }
}

bool Door::heroAtLock(Key& key) {
  if (!hasLock) return false;
  playSound(Sounds::KeyUse);
  openLock();
  if (Game* g = game(); g && g->gui) g->gui->useKey(&key, this);
  gameTimeout(OPEN_DELAY, [this] { activate(); });
  return true;
}

void Door::activate() {
  ++activations;
  opened = !opened;
  if (lock) {
    if (physics::Space* space = lock->space()) space->remove(lock);
    bodies.erase(std::remove(bodies.begin(), bodies.end(), lock), bodies.end());
    lock.reset();
  }
  if (opened) {
    if (leaf->space()) leaf->space()->remove(leaf);
    bodies.erase(std::remove(bodies.begin(), bodies.end(), leaf), bodies.end());
  } else if (std::find(bodies.begin(), bodies.end(), leaf) == bodies.end()) {
    addBody(leaf);
    tavik::TK_Core* core = context().core;
    if (isActivePhysic() && core && core->game) core->game->physicSpace().add(leaf);
  }
  setEnableHotUpdate(true);
  playSound("Door");
}

bool Door::setProperty(std::string_view name, const tavik::PropertyValue& value) {
  static const tavik::PropertyTable<Door> table{
      {"hasLock", &Door::hasLock}, {"opened", &Door::opened}, {"horisontal", &Door::horisontal}};
  if (auto stored = table.set(*this, name, value)) return *stored;
  return Super::setProperty(name, value);
}

}  // namespace script
