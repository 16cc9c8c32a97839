#pragma once
#include "script/media/IObjectWithSound.h"
#include "script/objects/gear/base/IActivatable.h"
#include "script/objects/gear/base/MovingGear.h"
#include "tavik/platform/display/views/TK_SpriteView.h"

namespace script {

class SoundLoopChannel;

// A spinning circular saw (SawOuterSprite under SawInnerSprite, turning +2 and -8 degrees a tick)
// on a disc of radius 40 px (SAW) that shuttles between its ends, braking near them. Touching it
// kills the hero; an enemy touching it dies (the collision rules). activate() stops it where it
// stands and starts it again on the same leg. Defaults: edges 35 and 35 (not past its half size
// 45, so it stays put), braking on. Every saw whose body is in the physics world is a source of
// the one shared loop SndSawSoft (minimum volume 0), which is updated once per game step. Level
// variable: active (and the mover's).
class Saw : public ObjectClass<Saw, MovingGear>, public IActivatable, public IObjectWithSound {
 public:
  static constexpr const char* QUALIFIED_NAME = "script.objects.gear.Saw";
  static constexpr double RADIUS = 40;
  static constexpr double OUTER_SPEED = 2;
  static constexpr double INNER_SPEED = -8;

  void activate() override;
  bool active() const { return active_; }
  void setActive(bool v) { active_ = v; }
  bool loopPlayed() const override { return true; }
  double x() const override { return MovingGear::x(); }
  double y() const override { return MovingGear::y(); }
  // The loop that every saw shares (made at first use, kept for the run).
  static SoundLoopChannel& loopChannel();

  bool setProperty(std::string_view name, const tavik::PropertyValue& value) override;
  void createPhysic(const physics::BodyPtr& groundBody) override;
  void onObjectCreated() override;
  void update() override;
  void onPhysicsAdded() override;
  void onPhysicsRemoved() override;
  const runtime::ClassInfo* getEditorPreview() const override;

  tavik::TK_SpriteView* outer = nullptr;
  tavik::TK_SpriteView* inner = nullptr;

 protected:
  void resetFields() override;
  void onLifeEnd() override;
  void createView() override;

 private:
  bool active_ = true;
};

}  // namespace script
