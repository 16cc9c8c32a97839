#pragma once
#include "physics/Body.h"
#include "script/objects/base/LevelObject.h"
#include "tavik/platform/display/views/TK_ClipView.h"
#include "tavik/platform/display/views/TK_SpriteView.h"
#include "tavik/platform/objects/TK_PhysicObject.h"

namespace script {

// A respawn flag post: the flag clip CheckPointFlag (frame 1 lowered, 2 raised) at (0, -13) under
// the post CheckPointColumn, and a static sensor box from (-35, -150) to (15, 30) around the
// position (CHECK_POINT, type "checkPoint"). The game activates the checkpoint the hero reaches
// and deactivates the one it replaces. Level variable: active (boolean).
class CheckPoint : public ObjectClass<CheckPoint, tavik::TK_PhysicObject> {
 public:
  static constexpr const char* QUALIFIED_NAME = "script.objects.gear.CheckPoint";
  static constexpr int TWEEN_TIME = 10;

  bool active() const { return _active; }
  // Shows the state at once, without animation or sound: true the raised flag (frame 2, x scale
  // -1), false the lowered one (frame 1, x scale 1).
  void setActive(bool v);
  // Raised with its turn (20 ticks, hot meanwhile) and the sound CheckPoint.
  void activate();
  // The lowered flag at once, from any state (a running turn is dropped).
  void deactivate();
  // A checkpoint that is not active becomes the game's respawn point.
  void heroAtCheckPoint() override;

  bool setProperty(std::string_view name, const tavik::PropertyValue& value) override;
  void createPhysic(const physics::BodyPtr& groundBody) override;
  const runtime::ClassInfo* getEditorPreview() const override;

  tavik::TK_ClipView* flag = nullptr;
  tavik::TK_SpriteView* column = nullptr;
  physics::BodyPtr body;

 protected:
  void resetFields() override;
  void createView() override;

 private:
  bool _active = false;
};

}  // namespace script
