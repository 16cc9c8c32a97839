#pragma once
#include "physics/Body.h"
#include "script/objects/base/LevelObject.h"
#include "script/objects/gear/base/ICollectable.h"
#include "tavik/platform/objects/TK_PhysicObject.h"

namespace script {

// A star pickup: a sensor disc of radius 14 px (COLLECTABLE, type "star") on a kinematic body.
// Bitmap path: the clip StarItem, no update. GPU path: StarShine under StarSprite, rocking
// 0.75 degrees a tick between about -12.75 and +12.75. collect() takes its body out of play at
// once, shrinks it to nothing over 30 ticks (hot meanwhile) and then destroys it.
class Star : public ObjectClass<Star, CollectableObject<tavik::TK_PhysicObject>> {
 public:
  static constexpr const char* QUALIFIED_NAME = "script.objects.gear.Star";
  static constexpr double ROTATION_SPEED = 0.75;
  static constexpr double MAX_ROTATION = 12;
  static constexpr double RADIUS = 14;
  static constexpr double SHRINK_TIME = 30;

  // Once per life; later calls do nothing.
  void collect() override;
  void collectedBy(Game& game) override;
  void enteredGame(Game& game) override;
  void update() override;
  void createPhysic(const physics::BodyPtr& groundBody) override;
  const runtime::ClassInfo* getEditorPreview() const override;

  physics::BodyPtr body;
  bool reverseRotation = false;

 protected:
  void resetFields() override;
  void createView() override;

 private:
  tavik::TK_View* star_ = nullptr;
  tavik::TK_View* shine_ = nullptr;
  bool collected_ = false;
};

}  // namespace script
