#pragma once
#include <cstdint>

#include "physics/Body.h"
#include "script/objects/base/LevelObject.h"
#include "tavik/platform/display/views/TK_TavikClip.h"
#include "tavik/platform/objects/TK_PhysicObject.h"

namespace script {

// A jump pad: the bone clip "spring" on a dynamic body that neither moves nor turns (SPRING),
// turned by `angle` (degrees, clockwise) about its origin at the bottom centre. In its own frame
// (y down) the body is the plate, x -32 to 32 and y -33 to -23, on the base, x -26 to 26 and y -23
// to 0. A body that the solver moves and that touches the plate's top face (y -33) is thrown at
// `power` px/s along the spring's axis: its vertical speed is set, and its horizontal speed too
// when the spring is tilted. The clip then plays its 44 frames (hot meanwhile); the spring throws
// again once the clip is past frame 20. Level variables, in this order: angle, power.
class Spring : public ObjectClass<Spring, tavik::TK_PhysicObject> {
 public:
  static constexpr const char* QUALIFIED_NAME = "script.objects.gear.Spring";
  static constexpr std::int32_t POWER = 700;
  // The power of a spring tilted by 45 degrees either way.
  static constexpr std::int32_t TILTED_POWER = 875;
  // The clip lies this much lower on a spring tilted by 22.5 degrees either way.
  static constexpr double TILTED_CLIP_Y = 20;
  static constexpr double TOP_Y = -33;
  static constexpr double PLATE_HALF_WIDTH = 32;
  // The clip must be past this frame before the spring throws again.
  static constexpr std::uint32_t READY_FRAME = 20;

  // The spring rule, every step of a collision with `other`: a throw when the spring is ready and
  // the point lies on the plate's top face (its y in the spring's frame, rounded half up, is -33
  // and |x| <= 32). No point, another point, or a body the solver does not move: nothing.
  void springContact(physics::Body& other, const ContactPoint& point) override;

  double angle() const { return _angle; }
  // Turns the view; the clip 20 px lower at exactly +-22.5 degrees (else at 0); power 875 at
  // exactly +-45 degrees, else 700 (so a document gives power after angle).
  void setAngle(double degrees);
  // The clip is stopped, or past frame 20.
  bool ready() const;

  bool setProperty(std::string_view name, const tavik::PropertyValue& value) override;
  void createPhysic(const physics::BodyPtr& groundBody) override;
  const runtime::ClassInfo* getEditorPreview() const override;

  std::int32_t power = POWER;
  tavik::TK_TavikClip* clip = nullptr;
  physics::BodyPtr body;

 protected:
  void resetFields() override;
  void createView() override;

 private:
  void endThrow();

  double _angle = 0;
};

}  // namespace script
