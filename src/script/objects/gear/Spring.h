#pragma once
// STAND-IN for the spring until the game objects land: a still 70 x 66 px body carrying SPRING
// whose top face is at y -33 in its frame. Level variables: angle (degrees), power (px/s).
#include <cstdint>

#include "physics/Body.h"
#include "script/objects/base/LevelObject.h"
#include "tavik/platform/objects/TK_PhysicObject.h"

namespace script {

class Spring : public ObjectClass<Spring, tavik::TK_PhysicObject> {
 public:
  static constexpr const char* QUALIFIED_NAME = "script.objects.gear.Spring";
  // Ticks after a push before the spring pushes again (its clip plays meanwhile).
  static constexpr int RELOAD_TICKS = 20;

  // A point on the top face (rounded y -33, |x| <= 32 in the spring's frame) sets the body's
  // speed to `power` upward, turned by `angle`, plays Spring and turns hot update on. A null
  // point, or a push within RELOAD_TICKS of the last, does nothing.
  void springContact(physics::Body& other, const ContactPoint& point) override;

  bool setProperty(std::string_view name, const tavik::PropertyValue& value) override;
  void createPhysic(const physics::BodyPtr& groundBody) override;
  void update() override;

  double angle = 0;
  std::int32_t power = 900;
  int pushes = 0;
  physics::BodyPtr body;

 protected:
  void resetFields() override;
  void createView() override;

 private:
  int reload_ = 0;
};

}  // namespace script
