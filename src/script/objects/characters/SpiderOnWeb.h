#pragma once
// STAND-IN for the spider on a web until the game objects land: a still, horned 60 x 60 px
// monster body carrying ENEMY that counts the contacts it is told of (the hero's and a box's).
#include "script/constants/CallbackTypes.h"
#include "script/constants/ObjectType.h"
#include "script/objects/base/StandInParts.h"
#include "script/objects/characters/Monster.h"

namespace script {

class SpiderOnWeb : public ObjectClass<SpiderOnWeb, Monster> {
 public:
  static constexpr const char* QUALIFIED_NAME = "script.objects.characters.SpiderOnWeb";

  void collide() { ++collisions; }
  void heroContact(Hero&) override { collide(); }
  void boxContact() override { collide(); }
  void createPhysic(const physics::BodyPtr&) override {
    body = stand_in::body(x(), y(), false, {CallbackTypes::ENEMY});
    tagBody(*body, {}, ObjectType::ENEMY);
    stand_in::box(body, 60, 60);
    addBody(body, this);
  }

  int collisions = 0;

 protected:
  void resetFields() override {
    Super::resetFields();
    _hasHorns = true;
    collisions = 0;
  }
  void createView() override { stand_in::picture(*this, 0x7A3FA0, 60, 60); }
};

}  // namespace script
