#pragma once
// STAND-IN for the enemy base until the game objects land: a still 60 x 60 px body carrying
// ENEMY; `dead()` takes its bodies away once and plays BlowUp. Level variable: hasHorns.
#include "script/objects/base/GameObjectWithSound.h"

namespace script {

class Monster : public ObjectClass<Monster, GameObjectWithSound> {
 public:
  static constexpr const char* QUALIFIED_NAME = "script.objects.characters.Monster";

  // Once: `isDead`, hot update on, bodies removed, BlowUp.
  virtual void dead();
  // The hero met this monster without stomping it, before the hero's hurt is decided (a spike
  // ball is pushed away here). Nothing by default.
  virtual void collideWithHero(Hero* hero) { (void)hero; }

  // Spikes, saws and bullets kill a monster.
  void hazardHit() override { dead(); }
  void bulletHit(const ContactPoint&) override { dead(); }

  bool setProperty(std::string_view name, const tavik::PropertyValue& value) override;
  void createPhysic(const physics::BodyPtr& groundBody) override;

  bool hasHorns = false;
  bool isDead = false;
  int deaths = 0;  // calls of dead() that acted (tests)

 protected:
  void resetFields() override;
  void createView() override;
};

}  // namespace script
