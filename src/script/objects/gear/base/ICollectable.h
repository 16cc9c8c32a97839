#pragma once
#include "tavik/platform/display/interfaces/TK_ISprite.h"

namespace script {

class Game;

// A pickup the hero takes by touching it (a star, a key): its sprite properties and collect(),
// which takes the pickup out of play, once per pickup.
class ICollectable : public virtual tavik::TK_ISprite {
 public:
  virtual void collect() = 0;
  // The game takes the pickup: what the game does with it (a star counts, a key is carried)
  // through the game's own call for its kind. By default the pickup is only collected.
  virtual void collectedBy(Game& game) {
    (void)game;
    collect();
  }
};

// A game object class Base that is a pickup: the sprite contract served by the object's view.
template <class Base>
class CollectableObject : public tavik::SpriteContractOf<Base, ICollectable> {};

}  // namespace script
