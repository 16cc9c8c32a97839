#pragma once
// STAND-IN for the cloud until the game objects land: a still 140 x 30 px ledge carrying CLOUD
// and ONE_WAY_PLATFORM (flagged as a cloud), its top 40 px above the cloud's origin; detonate()
// marks it.
#include "tavik/platform/objects/TK_PhysicObject.h"

namespace script {

class Cloud : public tavik::TK_PhysicObject {
 public:
  static constexpr const char* QUALIFIED_NAME = "script.objects.gear.Cloud";

  void detonate() {
    isDetonated = true;
    ++detonations;
  }
  void createPhysic(const physics::BodyPtr& groundBody) override;

  bool isDetonated = false;
  int detonations = 0;

 protected:
  void constructor() override;
  void createView() override;
};

}  // namespace script
