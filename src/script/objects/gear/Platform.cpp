/*
 * Slides a ledge in and out by moving its physics body and letting the sprite follow. activate
 * flips _opened, which from then on names the target, and sets the velocity; update copies the
 * body's offset to the sprite and stops both at the end of the way. Sprite x runs from 0 (open) to
 * TRAVEL (closed), mirrored for flipped platforms.
 */
#include "script/objects/gear/Platform.h"

#include <algorithm>

#include "physics/Shape.h"
#include "runtime/Sound.h"
#include "script/constants/CallbackTypes.h"
#include "script/constants/Friction.h"
#include "script/media/SoundLoopChannel.h"
#include "script/media/Sounds.h"

namespace script {

SoundLoopChannel& Platform::loopChannel() {
  // One channel serves every platform; it is made on first use and never deleted.
  static auto* channel = new SoundLoopChannel(Sounds::Elevator);
  return *channel;
}

void Platform::resetFields() {
  Super::resetFields();
  enableUpdate = true;
  autoHide = false;
  hideSpeed = DEFAULT_HIDE_SPEED;
  active = false;
  speed = 0;
  sprite = nullptr;
  body.reset();
  shape = nullptr;
  soundChannel.reset();
  _opened = true;
  _loopPlayed = false;
}

void Platform::createView() {
  sprite = createSpriteView(art("PlatformSprite"), true);
  setOpened(_opened);
}

void Platform::onLifeEnd() {
  stopSound();
  // The shared channel outlives the platform, so this pointer must be taken out of it.
  loopChannel().objectRemoved(this);
  Super::onLifeEnd();
}

bool Platform::setProperty(std::string_view name, const tavik::PropertyValue& value) {
  static const tavik::PropertyTable<Platform> table{
      {"opened", &Platform::setOpened},
      {"autoHide", &Platform::autoHide},
      {"hideSpeed", &Platform::hideSpeed},
  };
  if (auto stored = table.set(*this, name, value)) return *stored;
  return Super::setProperty(name, value);
}

void Platform::setOpened(bool v) {
  _opened = v;
  if (sprite) sprite->setX(v ? 0 : TRAVEL);
}

const runtime::ClassInfo* Platform::getEditorPreview() const { return &art("PlatformSprite"); }

void Platform::createPhysic(const physics::BodyPtr&) {
  const double out = flipH() ? 1 : -1;  // the side the ledge reaches
  body = physics::Body::create(physics::BodyType::Dynamic);
  body->setAllowMovement(false);
  body->setAllowRotation(false);
  // A closed ledge starts TRAVEL away from the side it reaches to: right of x unflipped, left of x
  // flipped.
  body->setPosition({x() - (_opened ? 0 : out * TRAVEL), y()});
  shape = &body->addBox(LENGTH, THICKNESS, {out * LENGTH / 2, TOP + THICKNESS / 2}, Friction::GROUND());
  tagBody(*body, {CallbackTypes::ONE_WAY_PLATFORM});
  addBody(body);
}

// This is the opening velocity; closing uses its negative.
void Platform::onObjectCreated() { speed = flipH() ? SPEED : -SPEED; }

void Platform::onViewAdded() {
  if (!editorMode) loopChannel().objectAdded(this);
}

void Platform::onViewRemoved() {
  if (!editorMode) loopChannel().objectRemoved(this);
}

void Platform::stopSound() {
  if (soundChannel) soundChannel->stop();
  soundChannel.reset();
}

void Platform::activate() {
  active = true;
  _opened = !_opened;
  setEnableHotUpdate(true);
  // A call in mid-slide reverses the ledge from where it is, so the earlier sound is cut first.
  stopSound();
  double velocity = 0;
  if (!_opened && autoHide) {
    // A hideSpeed of 0 or less becomes 1, so the ledge still moves and reaches its end.
    const double slow = std::max(hideSpeed, 1);
    velocity = flipH() ? -slow : slow;
    _loopPlayed = true;
  } else {
    velocity = _opened ? speed : -speed;
    soundChannel = playSound(_opened ? Sounds::PlatfromClose : Sounds::PlatfromOpen);
    _loopPlayed = false;
  }
  if (body) body->setVelocity({velocity, 0});
  loopChannel().update();
  // The ledge is solid while it moves, whichever way it goes.
  if (shape) shape->setSensor(false);
}

void Platform::update() {
  if (!active || !body || !sprite) return;
  const double offset = body->position().x - TK_PhysicObject::x();
  sprite->setX(flipH() ? -offset : offset);
  // Still under way: opening ends at 0 or below, closing at TRAVEL or above.
  if (_opened ? sprite->x() > 0 : sprite->x() < TRAVEL) return;
  active = false;
  _loopPlayed = false;
  loopChannel().update();
  body->setVelocity({0, 0});
  // A closed ledge becomes a sensor and holds nothing up; an open one stays solid.
  if (shape) shape->setSensor(!_opened);
  setEnableHotUpdate(false);
}

}  // namespace script
