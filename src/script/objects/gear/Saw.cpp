/*
 * Spins the two layers of a saw and reports the saw to a shared sound loop, while MovingGear does
 * the shuttling. The active flag is read at creation and flipped by activate(), and it works by
 * switching the base's enableMovement_. The blades keep turning either way.
 */
#include "script/objects/gear/Saw.h"

#include "physics/Shape.h"
#include "script/constants/CallbackTypes.h"
#include "script/gameplay/Game.h"
#include "script/media/SoundLoopChannel.h"
#include "script/objects/base/LevelObject.h"

namespace script {
SoundLoopChannel& Saw::loopChannel() {
  static auto* channel = new SoundLoopChannel("SndSawSoft", 0);
  return *channel;
}

void Saw::resetFields() {
  Super::resetFields();
  // The base subtracts half of this size from an edge: an edge of 145 gives 145 - 45 = 100 px of
  // travel, while the default 35 gives none.
  actualWidth = 90;
  actualHeight = 90;
  leftEdge_ = 35;
  rightEdge_ = 35;
  enableBraking = true;
  outer = inner = nullptr;
  active_ = true;
}

void Saw::createView() {
  outer = createSpriteView(art("SawOuterSprite"), true);
  inner = createSpriteView(art("SawInnerSprite"), true);
}

bool Saw::setProperty(std::string_view name, const tavik::PropertyValue& value) {
  static const tavik::PropertyTable<Saw> table{{"active", &Saw::setActive}};
  if (auto stored = table.set(*this, name, value)) return *stored;
  return Super::setProperty(name, value);
}

void Saw::createPhysic(const physics::BodyPtr&) {
  makeBody();
  body->addCircle(RADIUS);
  tagBody(*body, {CallbackTypes::SAW});
}

void Saw::onObjectCreated() {
  Super::onObjectCreated();
  // Runs after the base has fixed the ends, so a saw created inactive can still be started by
  // activate().
  if (!active_) enableMovement_ = false;
}

const runtime::ClassInfo* Saw::getEditorPreview() const { return &art("SawPreview"); }

void Saw::activate() {
  active_ = !active_;
  // A saw whose ends were never fixed (created still) stays still for good.
  enableMovement_ = active_ && endsSet();
  // The base's update returns early once movement is off, so the body would otherwise glide on at
  // its last velocity.
  if (!enableMovement_ && body) body->setVelocity({0, 0});
}

void Saw::update() {
  Super::update();
  if (outer) outer->setRotation(outer->rotation() + OUTER_SPEED);
  if (inner) inner->setRotation(inner->rotation() + INNER_SPEED);
  loopChannel().updateOncePerStep(Game::timeStamp);
}

void Saw::onPhysicsAdded() {
  if (!editorMode) loopChannel().objectAdded(this);
}

void Saw::onPhysicsRemoved() { loopChannel().objectRemoved(this); }

void Saw::onLifeEnd() {
  loopChannel().objectRemoved(this);
  Super::onLifeEnd();
}

}  // namespace script
