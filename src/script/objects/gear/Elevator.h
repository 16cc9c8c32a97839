#pragma once
#include <cstdint>

#include "physics/Body.h"
#include "runtime/Recyclable.h"
#include "script/media/IObjectWithSound.h"
#include "script/objects/base/LevelObject.h"
#include "script/objects/gear/base/IActivatable.h"
#include "tavik/platform/display/views/TK_SpriteView.h"
#include "tavik/platform/objects/TK_PhysicObject.h"

namespace script {

class Lever;
class Rail;
class SoundLoopChannel;

// A lift on a vertical rail between two stops (weight - 1) x 70 px apart: a 140 x 32 px platform
// whose top middle is the position (ELEVATOR, tag "elevator"; sand with elasticity 0 and rolling
// friction 20; a dynamic body that only its velocity moves, with the elevator as its view), the
// gear ElevatorGear at (50, 38) under ElevatorPlatform, and its own Lever riding at (0, 2) (the
// lever's knob is the lever's body, moved with the platform as one of the elevator's bodies).
// activate() (own lever, linked levers and buttons, the crush rule) sets off toward the other
// stop, or turns back: the speed changes linearly over 20 ticks to maxSpeed px/s, to 40 px/s from
// 35 px before the stop; arriving, it stops there (sound ElevatorStop) and rests. Hot while
// moving. Every elevator whose view is shown is a source of the shared loop Elevator, heard while
// one of them moves. A horizontal flip mirrors only the gear, the rail and the platform picture.
// The rail is a Rail of weight nodes, its top at the upper stop, on Dynamic_Back (railToBack) or
// Dynamic_Front. Level variables: isLifted, hasLever, flipLever, railToBack, maxSpeed, weight.
class Elevator : public ObjectClass<Elevator, tavik::TK_PhysicObject>, public IActivatable, public IObjectWithSound {
 public:
  static constexpr const char* QUALIFIED_NAME = "script.objects.gear.Elevator";
  static constexpr double WIDTH = 140;
  static constexpr double HEIGHT = 32;
  static constexpr double NODE_HEIGHT = 70;
  static constexpr int GEAR_X = 50;
  static constexpr int GEAR_Y = 38;
  static constexpr int RAIL_X = 70;
  static constexpr double SPEED_TICKS = 20;
  static constexpr double BRAKE_DISTANCE = 35;
  static constexpr double BRAKE_SPEED = 40;
  static constexpr double GEAR_DIVISOR = 20;
  static constexpr std::int32_t DEFAULT_MAX_SPEED = 150;
  // No map is taller than this many rail nodes (64 rooms of 7 cells, and one).
  static constexpr std::uint32_t MAX_WEIGHT = 64 * 7 + 1;

  void activate() override;
  // Ends the motion where the elevator stands.
  void stop();
  void heroCrushed() override { activate(); }

  std::int32_t speed() const { return speed_; }
  // The truncated value, also the vertical velocity of every body of the elevator.
  void setSpeed(double v);
  bool isLifted() const { return _isLifted; }
  void setIsLifted(bool v);
  bool hasLever() const { return _hasLever; }
  // True makes the own lever when there is none; either shows or hides it.
  void setHasLever(bool v);
  // The own lever's flip; false, and nothing written, without an own lever.
  bool flipLever() const;
  void setFlipLever(bool v);
  // The rail's nodes; below 1 counts as 1.
  std::uint32_t weight() const;
  void setWeight(std::uint32_t v);
  // The own lever while the elevator has one, else null.
  Lever* ownLever() const;
  Rail* rail() const;

  bool loopPlayed() const override { return _loopPlayed; }
  double x() const override { return TK_PhysicObject::x(); }
  double y() const override { return TK_PhysicObject::y(); }
  // The loop that every elevator shares (made at first use, kept for the run).
  static SoundLoopChannel& loopChannel();

  void setFlipH(bool v) override;
  void addRelationship(tavik::TK_GameObject* object, bool syncronize) override;
  bool setProperty(std::string_view name, const tavik::PropertyValue& value) override;
  void createPhysic(const physics::BodyPtr& groundBody) override;
  void onObjectCreated() override;
  void onViewAdded() override;
  void onViewRemoved() override;
  void onCreatePreview() override;
  void update() override;
  const runtime::ClassInfo* getEditorPreview() const override;

  // Tween target: "speed" besides the view's properties.
  bool hasTweenProperty(std::string_view name) const override;
  double getTweenProperty(std::string_view name) const override;
  void setTweenProperty(std::string_view name, double value) override;

  std::int32_t maxSpeed = DEFAULT_MAX_SPEED;
  bool railToBack = false;
  // Moving: the speed is not 0 or a speed change is under way.
  bool active = false;
  bool brakeMode = false;
  std::int32_t minY = 0;
  std::int32_t maxY = 0;
  std::int32_t minBrakeY = 0;
  std::int32_t maxBrakeY = 0;
  tavik::TK_SpriteView* gear = nullptr;
  tavik::TK_SpriteView* platform = nullptr;
  physics::BodyPtr body;

 protected:
  void resetFields() override;
  void onLifeEnd() override;
  void createView() override;

 private:
  void makeLever();
  void placeRail();
  void placeMirrored();
  void speedTween(double to);
  bool speedTweenRuns();

  bool _hasLever = true;
  bool _loopPlayed = false;
  bool _isLifted = false;
  std::int32_t speed_ = 0;
  Lever* lever_ = nullptr;
  runtime::LifeToken leverLife_;
  Rail* rail_ = nullptr;
  runtime::LifeToken railLife_;
  bool railPlaced_ = false;  // the rail is an object of the world
};

}  // namespace script
