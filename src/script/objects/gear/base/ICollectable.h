#pragma once
#include "tavik/platform/display/interfaces/TK_ISprite.h"

namespace script {

// A pickup the hero takes by touching it (a star, a key): its sprite properties and collect(),
// which the game calls once per pickup and which takes the pickup out of play.
class ICollectable : public virtual tavik::TK_ISprite {
 public:
  virtual void collect() = 0;
};

// A game object class Base that is a pickup: the sprite contract served by the object's view.
template <class Base>
class CollectableObject : public tavik::SpriteContractOf<Base, ICollectable> {};

}  // namespace script
