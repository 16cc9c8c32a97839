#pragma once
// STAND-IN for the base of the switches until the game objects land.
#include "physics/Body.h"
#include "tavik/platform/objects/TK_PhysicObject.h"

namespace script {

class SwitchableObject : public tavik::TK_PhysicObject {
 public:
  // A body that can switch (hero, box, walking spider) touches the switch's sensor; empty here.
  virtual void collideCallback(physics::Body& contactBody) { (void)contactBody; }
};

}  // namespace script
