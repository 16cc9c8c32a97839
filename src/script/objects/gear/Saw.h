#pragma once
#include "script/objects/gear/base/IActivatable.h"
#include "script/objects/gear/base/MovingGear.h"
#include "tavik/platform/display/views/TK_SpriteView.h"

namespace script {

// A spinning circular saw (SawOuterSprite under SawInnerSprite, turning +2 and -8 degrees a tick)
// on a disc of radius 40 px (SAW) that shuttles between its ends, braking near them. Touching it
// kills the hero; an enemy touching it dies (the collision rules). activate() stops it where it
// stands and starts it again on the same leg. Defaults: edges 35 and 35 (not past its half size
// 45, so it stays put), braking on. Level variable: active (and the mover's).
class Saw : public MovingGear, public IActivatable {
 public:
  static constexpr const char* QUALIFIED_NAME = "script.objects.gear.Saw";
  static constexpr double RADIUS = 40;
  static constexpr double OUTER_SPEED = 2;
  static constexpr double INNER_SPEED = -8;

  void activate() override;
  bool active() const { return active_; }
  void setActive(bool v) { active_ = v; }
  bool loopPlayed() const { return true; }

  bool setProperty(std::string_view name, const tavik::PropertyValue& value) override;
  void createPhysic(const physics::BodyPtr& groundBody) override;
  void onObjectCreated() override;
  void update() override;
  const runtime::ClassInfo* getEditorPreview() const override;
  void destructor() override;

  tavik::TK_SpriteView* outer = nullptr;
  tavik::TK_SpriteView* inner = nullptr;

 protected:
  void constructor() override;
  void createView() override;

 private:
  bool active_ = true;
};

}  // namespace script
