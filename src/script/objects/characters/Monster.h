#pragma once
// STAND-IN for the enemy base until the game objects land: a still 60 x 60 px body carrying
// ENEMY; `dead()` takes its bodies away once and plays BlowUp. Level variable: hasHorns.
#include "script/objects/base/GameObjectWithSound.h"

namespace script {

class Monster : public GameObjectWithSound {
 public:
  static constexpr const char* QUALIFIED_NAME = "script.objects.characters.Monster";

  // Once: `isDead`, hot update on, bodies removed, BlowUp.
  virtual void dead();

  bool setProperty(std::string_view name, const tavik::PropertyValue& value) override;
  void createPhysic(const physics::BodyPtr& groundBody) override;

  bool hasHorns = false;
  bool isDead = false;
  int deaths = 0;  // calls of dead() that acted (tests)

 protected:
  void constructor() override;
  void createView() override;
};

}  // namespace script
