#pragma once
// STAND-IN for the checkpoint until the game objects land: a sensor post carrying CHECK_POINT.
// Level variable: active.
#include "tavik/platform/objects/TK_PhysicObject.h"

namespace script {

class CheckPoint : public tavik::TK_PhysicObject {
 public:
  static constexpr const char* QUALIFIED_NAME = "script.objects.gear.CheckPoint";

  // Raises the flag (CheckPoint sound).
  void activate();
  void deactivate() { active = false; }

  bool setProperty(std::string_view name, const tavik::PropertyValue& value) override;
  void createPhysic(const physics::BodyPtr& groundBody) override;

  bool active = false;

 protected:
  void constructor() override;
  void createView() override;
};

}  // namespace script
