#pragma once
// STAND-IN for the spike ball until the game objects land: a monster that may sleep until woken.
// Level variables: isSleeping, useRespawn (and the monster's).
#include "runtime/Point.h"
#include "script/objects/characters/Monster.h"

namespace script {

class SpikeBall : public ObjectClass<SpikeBall, Monster> {
 public:
  static constexpr const char* QUALIFIED_NAME = "script.objects.characters.SpikeBall";

  // Once: no longer sleeping.
  void wakeUp();
  // Back at its start, still (and alive).
  void respawn();
  void collideWithHero(Hero* hero) override;
  // A sleeping ball wakes up at the hero's touch.
  void heroContact(Hero& hero) override;
  void enteredGame(Game& game) override;

  bool setProperty(std::string_view name, const tavik::PropertyValue& value) override;
  void onObjectCreated() override;

  bool isSleeping = false;
  bool useRespawn = false;
  int wakeUps = 0;
  int respawns = 0;
  int heroTouches = 0;

 protected:
  void resetFields() override;

 private:
  runtime::Point start_;
};

}  // namespace script
