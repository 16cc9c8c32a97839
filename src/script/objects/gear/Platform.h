#pragma once
#include <cstdint>
#include <memory>

#include "physics/Body.h"
#include "script/media/IObjectWithSound.h"
#include "script/objects/base/LevelObject.h"
#include "script/objects/gear/base/IActivatable.h"
#include "tavik/platform/display/views/TK_SpriteView.h"
#include "tavik/platform/objects/TK_PhysicObject.h"

namespace runtime {
class SoundChannel;
}

namespace script {

class SoundLoopChannel;

// A sliding ledge anchored in a wall at its position: PlatformSprite (smoothed) over a 110 x 4 px
// one-way ledge whose top is 16 px above the position (ONE_WAY_PLATFORM, ground material), reaching
// left of the anchor, or right when flipped. activate() slides it 100 px out of the wall (opened)
// or back in at 150 px/s (one-shot sounds PlatfromClose out, PlatfromOpen in), turning a motion
// around where it stands; with autoHide it slides in at hideSpeed px/s (below 1 counts as 1)
// under the loop Elevator that all platforms share instead. Hot while moving; the ledge is a
// sensor once it has slid in and solid otherwise (also while it slides). The body is a dynamic one
// that only its velocity moves, tied to no view: the sprite follows it. Every platform whose view
// is shown is a source of the shared loop. Level variables: opened, autoHide, hideSpeed.
class Platform : public ObjectClass<Platform, tavik::TK_PhysicObject>, public IActivatable, public IObjectWithSound {
 public:
  static constexpr const char* QUALIFIED_NAME = "script.objects.gear.Platform";
  static constexpr double LENGTH = 110;
  static constexpr double THICKNESS = 4;
  static constexpr double TOP = -16;
  static constexpr double TRAVEL = 100;
  static constexpr std::int32_t SPEED = 150;
  static constexpr std::int32_t DEFAULT_HIDE_SPEED = 50;

  void activate() override;

  bool opened() const { return _opened; }
  // Starts the platform extended (true) or slid in (false): the sprite at x 0 or 100.
  void setOpened(bool v);
  bool loopPlayed() const override { return _loopPlayed; }
  double x() const override { return TK_PhysicObject::x(); }
  double y() const override { return TK_PhysicObject::y(); }
  // The loop that every platform shares (made at first use, kept for the run).
  static SoundLoopChannel& loopChannel();

  bool setProperty(std::string_view name, const tavik::PropertyValue& value) override;
  void createPhysic(const physics::BodyPtr& groundBody) override;
  void onObjectCreated() override;
  void onViewAdded() override;
  void onViewRemoved() override;
  void update() override;
  const runtime::ClassInfo* getEditorPreview() const override;

  bool autoHide = false;
  std::int32_t hideSpeed = DEFAULT_HIDE_SPEED;
  bool active = false;
  // The extending velocity, px/s: -150 unflipped, +150 flipped (from creation).
  std::int32_t speed = 0;
  tavik::TK_SpriteView* sprite = nullptr;
  physics::BodyPtr body;
  physics::Shape* shape = nullptr;
  std::shared_ptr<runtime::SoundChannel> soundChannel;

 protected:
  void resetFields() override;
  void onLifeEnd() override;
  void createView() override;

 private:
  void stopSound();

  bool _opened = true;
  bool _loopPlayed = false;
};

}  // namespace script
