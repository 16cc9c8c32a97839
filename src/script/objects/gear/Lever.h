#pragma once
#include "physics/Body.h"
#include "runtime/Recyclable.h"
#include "script/objects/gear/base/SwitchableObject.h"
#include "tavik/platform/display/views/TK_SpriteView.h"

namespace script {

// A two-way floor lever: the stick LeverStick (smoothed) under the base LeverBase, both at y -5,
// leaning +40 degrees (right) or -40 (left; angles clockwise). A switching body touching
// the knob (a sensor disc of radius 5, 25 px up the stick from the pivot 5 px above the lever's
// position; LEVER, owned by the lever and tied to no view) from the side the stick leans toward
// pushes it over by its sideways speed / 25 degrees a tick; pushed to 7 degrees from upright it
// snaps to the other side in 10 ticks (sound Lever, hot meanwhile) and on arriving calls
// activate() on every linked IActivatable, in link order. A stick let go short of that creeps
// back 1 degree a tick once neither it nor its pair is touched. Paired levers (linked to each
// other, or a lever linked to an elevator with its own lever) show one angle: the pushed one
// snaps and activates, its pair follows without activating. Level variable: flip (start on the
// left). update() is the game's for a placed lever and its elevator's for an elevator's own.
class Lever : public ObjectClass<Lever, SwitchableObject> {
 public:
  static constexpr const char* QUALIFIED_NAME = "script.objects.gear.Lever";
  static constexpr double REST_ANGLE = 40;
  static constexpr double SWITCH_ANGLE = 7;
  static constexpr double MIN_PUSH_DISTANCE = 24;
  static constexpr double SPEED_DIVISOR = 25;
  static constexpr double SNAP_TICKS = 10;
  static constexpr double CREEP_SPEED = 1;
  static constexpr double KNOB_DISTANCE = 25;
  static constexpr double KNOB_RADIUS = 5;
  static constexpr double PIVOT_HEIGHT = 5;

  // The push of a switching body (not while snapping or following the pair).
  void collideCallback(physics::Body& contactBody) final;
  void switchContact(physics::Body& switcher, Hero* hero) override;
  void update() final;
  // Links the object (always as a synchronised relation); a lever becomes the pair.
  void addRelationship(tavik::TK_GameObject* object, bool syncronize) override;
  // Pairs the two levers (each the other's pair); a lever is never paired with itself.
  void sync(Lever* other);
  // The paired lever in its present life, or null.
  Lever* syncLever() const { return pairLife_.alive() ? pair_ : nullptr; }

  bool flip() const { return _switched; }
  // Puts the stick on the left (true, -40) or the right (+40) at rest.
  void setFlip(bool v);
  // The stick's angle in degrees (0 upright, clockwise).
  double angle() const;
  void setAngle(double degrees);

  bool setProperty(std::string_view name, const tavik::PropertyValue& value) override;
  void createPhysic(const physics::BodyPtr& groundBody) override;
  const runtime::ClassInfo* getEditorPreview() const override;

  bool syncMode = false;
  bool collided = false;
  bool _switched = false;
  bool isMoving = false;
  bool enableCollision = false;
  tavik::TK_SpriteView* stick = nullptr;
  tavik::TK_SpriteView* base = nullptr;
  physics::BodyPtr stickBody;

 protected:
  void resetFields() override;
  void createView() override;

 private:
  void switchLever();
  void arrive(bool left);

  Lever* pair_ = nullptr;
  runtime::LifeToken pairLife_;
};

}  // namespace script
