#pragma once
// STAND-IN for the lever until the game objects land: a stick sensor carrying LEVER that counts
// the touches it is told of and remembers the last body. While anything touches it the hero is
// marked as on the lever.
#include "script/objects/gear/base/SwitchableObject.h"

namespace script {

class Lever : public ObjectClass<Lever, SwitchableObject> {
 public:
  static constexpr const char* QUALIFIED_NAME = "script.objects.gear.Lever";

  void collideCallback(physics::Body& contactBody) override {
    ++touches;
    lastBody = &contactBody;
  }
  void switchContact(physics::Body& switcher, Hero* hero) override;
  void createPhysic(const physics::BodyPtr& groundBody) override;

  int touches = 0;
  physics::Body* lastBody = nullptr;

 protected:
  void resetFields() override;
  void createView() override;
};

}  // namespace script
