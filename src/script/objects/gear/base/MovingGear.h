#pragma once
#include <cstdint>

#include "physics/Body.h"
#include "script/objects/base/LevelObject.h"
#include "tavik/platform/objects/TK_PhysicObject.h"

namespace script {

// The base of level objects that shuttle along one axis (x, or y when vertical) between two ends
// fixed in onObjectCreated, braking near an end when asked, pausing there and turning back. The
// kind makes one dynamic body that contacts neither move nor turn (only the velocity set here
// moves it) with the object as its view. Speeds in px/s, durations in ticks. Level variables:
// maxSpeed, edgeDelay, invertDirection, enableBraking, leftEdge, rightEdge, isVertical,
// enableMovement. Joints touching a mover are synchronised.
class MovingGear : public ObjectClass<MovingGear, tavik::TK_PhysicObject> {
 public:
  static constexpr const char* QUALIFIED_NAME = "script.objects.gear.base.MovingGear";
  static constexpr double BRAKING_DISTANCE = 40;
  static constexpr double BRAKING_SPEED = 20;
  static constexpr double BRAKING_FACTOR = 0.1;
  static constexpr double RECOVERY_FACTOR = 0.2;

  void onObjectCreated() override;
  void onViewRemoved() override;
  void update() override;
  bool setProperty(std::string_view name, const tavik::PropertyValue& value) override;

  // Before onObjectCreated the edge variables (how far the object's outer side may travel past
  // its start); afterwards the absolute ends on the axis.
  std::int32_t leftEdge() const { return leftEdge_; }
  void setLeftEdge(std::int32_t v) { leftEdge_ = v; }
  std::int32_t rightEdge() const { return rightEdge_; }
  void setRightEdge(std::int32_t v) { rightEdge_ = v; }
  bool isVertical() const { return isVertical_; }
  void setIsVertical(bool v) { isVertical_ = v; }
  bool enableMovement() const { return enableMovement_; }
  void setEnableMovement(bool v) { enableMovement_ = v; }

  std::int32_t maxSpeed = 100;
  // Ticks stopped at an end; below 1 counts as 1.
  std::int32_t edgeDelay = 0;
  bool invertDirection = false;
  bool enableBraking = false;
  physics::BodyPtr body;

  // engine-internal: the movement's state (tests read it).
  std::int32_t delay = 0;
  double currentSpeed = 0;
  bool reverse = false;
  std::int32_t actualWidth = 0;
  std::int32_t actualHeight = 0;

 protected:
  void resetFields() override;
  // Stops at an end for `d` ticks.
  virtual void setDelay(std::int32_t d);
  // The signed speed along the axis; the other component of the velocity is left alone.
  virtual void setSpeed(double s);
  // A dynamic body at the object's position that only its velocity moves, handed to addBody
  // with the object as its view.
  physics::BodyPtr makeBody();
  // The ends were fixed (movement was enabled when the object was created).
  bool endsSet() const { return endsSet_; }

  std::int32_t leftEdge_ = 0;
  std::int32_t rightEdge_ = 0;
  bool isVertical_ = false;
  bool enableMovement_ = true;

 private:
  bool endsSet_ = false;
};

}  // namespace script
