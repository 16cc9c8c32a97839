// STAND-IN: see SpikeBall.h.
#include "script/objects/characters/SpikeBall.h"

#include "script/gameplay/Game.h"

namespace script {

void SpikeBall::resetFields() {
  Super::resetFields();
  isSleeping = useRespawn = false;
  wakeUps = respawns = heroTouches = 0;
  start_ = {};
}

bool SpikeBall::setProperty(std::string_view name, const tavik::PropertyValue& value) {
  static const tavik::PropertyTable<SpikeBall> table{{"isSleeping", &SpikeBall::isSleeping},
                                                     {"useRespawn", &SpikeBall::useRespawn}};
  if (auto stored = table.set(*this, name, value)) return *stored;
  return Super::setProperty(name, value);
}

void SpikeBall::onObjectCreated() { start_ = {x(), y()}; }

void SpikeBall::enteredGame(Game& game) {
  Super::enteredGame(game);
  game.spikeBallEntered(*this);
}

void SpikeBall::wakeUp() {
  if (!isSleeping) return;
  isSleeping = false;
  ++wakeUps;
}

void SpikeBall::heroContact(Hero&) {
  if (isSleeping) wakeUp();
}

void SpikeBall::respawn() {
  ++respawns;
  setPosition(start_.x, start_.y);
  for (const physics::BodyPtr& b : bodies) {
    b->setPosition({start_.x, start_.y});
    b->setVelocity({0, 0});
  }
}

void SpikeBall::collideWithHero(Hero*) { ++heroTouches; }

}  // namespace script
