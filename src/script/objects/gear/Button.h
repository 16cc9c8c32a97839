#pragma once
#include "physics/Body.h"
#include "script/objects/base/LevelObject.h"
#include "tavik/platform/display/views/TK_SpriteView.h"
#include "tavik/platform/objects/TK_PhysicObject.h"

namespace script {

// A floor button: the cap ButtonTop under the frame ButtonBase, on two static bodies at its
// position: a solid trapezoid of the ground material, 42 px wide on top and 60 at the bottom,
// from y -2 to 2, and a sensor strip from (-13, -9) to (13, -3), neither with a callback type.
// While it is on screen, each update counts the bodies overlapping the strip (the hero, a box, an
// enemy, anything that moves): the first to arrive presses it (the sound Button, the cap sinks
// 6 px over 8 ticks), the last to leave releases it (the cap rises over 16 ticks), and each of the
// two activates every linked IActivatable in link order. Every joint of a button is synchronised;
// while its linked box lies within 70 px of it sideways, the button keeps its synced group in the
// physics space. No level variables.
class Button : public ObjectClass<Button, tavik::TK_PhysicObject> {
 public:
  static constexpr const char* QUALIFIED_NAME = "script.objects.gear.Button";
  static constexpr double PRESS_DEPTH = 6;
  static constexpr double PRESS_TIME = 8;
  static constexpr double RELEASE_TIME = 16;
  static constexpr double BOX_DISTANCE = 70;

  // Links as every physics object does; a pushable box becomes the linked box.
  void addRelationship(tavik::TK_GameObject* object, bool syncronize) override;
  // False while the linked box (alive) lies within 70 px of the button sideways.
  bool allowRemoveSyncedChild() override;
  void update() override;
  void createPhysic(const physics::BodyPtr& groundBody) override;
  const runtime::ClassInfo* getEditorPreview() const override;

  bool pushed = false;
  tavik::TK_SpriteView* top = nullptr;
  tavik::TK_SpriteView* base = nullptr;
  // The sensor strip.
  physics::BodyPtr body;
  // The last linked pushable box, or null.
  tavik::TK_PhysicObject* syncedChild = nullptr;

  // engine-internal
  void forgetRelationship(tavik::TK_GameObject* object) override;

 protected:
  void resetFields() override;
  void createView() override;
};

}  // namespace script
