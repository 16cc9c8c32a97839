#pragma once
// STAND-IN for the cloud until the game objects land: a still 140 x 30 px ledge carrying CLOUD
// and ONE_WAY_PLATFORM (flagged as a cloud), its top 40 px above the cloud's origin; the hero
// coming down on it (its origin more than 60 px below the hero's centre) detonates it once.
#include "script/objects/base/LevelObject.h"
#include "tavik/platform/objects/TK_PhysicObject.h"

namespace script {

class Cloud : public ObjectClass<Cloud, tavik::TK_PhysicObject> {
 public:
  static constexpr const char* QUALIFIED_NAME = "script.objects.gear.Cloud";

  void detonate() {
    isDetonated = true;
    ++detonations;
  }
  void heroOnCloud(Hero& hero) override;
  void createPhysic(const physics::BodyPtr& groundBody) override;

  bool isDetonated = false;
  int detonations = 0;

 protected:
  void resetFields() override;
  void createView() override;
};

}  // namespace script
