#pragma once
// STAND-IN for the lever until the game objects land: a stick sensor carrying LEVER that counts
// the touches it is told of and remembers the last body.
#include "script/objects/gear/base/SwitchableObject.h"

namespace script {

class Lever : public SwitchableObject {
 public:
  static constexpr const char* QUALIFIED_NAME = "script.objects.gear.Lever";

  void collideCallback(physics::Body& contactBody) override {
    ++touches;
    lastBody = &contactBody;
  }
  void createPhysic(const physics::BodyPtr& groundBody) override;

  int touches = 0;
  physics::Body* lastBody = nullptr;

 protected:
  void constructor() override;
  void createView() override;
};

}  // namespace script
