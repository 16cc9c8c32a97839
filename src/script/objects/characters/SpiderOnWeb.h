#pragma once
// STAND-IN for the spider on a web until the game objects land: a monster that counts the
// contacts it is told of.
#include "script/objects/characters/Monster.h"

namespace script {

class SpiderOnWeb : public Monster {
 public:
  static constexpr const char* QUALIFIED_NAME = "script.objects.characters.SpiderOnWeb";

  void collide() { ++collisions; }

  int collisions = 0;

 protected:
  void constructor() override {
    Monster::constructor();
    collisions = 0;
  }
};

}  // namespace script
