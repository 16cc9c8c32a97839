#pragma once
// STAND-IN for the spider on a web until the game objects land: a monster that counts the
// contacts it is told of (the hero's and a box's).
#include "script/objects/characters/Monster.h"

namespace script {

class SpiderOnWeb : public ObjectClass<SpiderOnWeb, Monster> {
 public:
  static constexpr const char* QUALIFIED_NAME = "script.objects.characters.SpiderOnWeb";

  void collide() { ++collisions; }
  void heroContact(Hero&) override { collide(); }
  void boxContact() override { collide(); }

  int collisions = 0;

 protected:
  void resetFields() override {
    Super::resetFields();
    collisions = 0;
  }
};

}  // namespace script
