#pragma once
#include "script/objects/gear/base/MovingGear.h"
#include "tavik/platform/display/views/TK_SpriteView.h"

namespace script {

// A floating platform (IslandSprite) that shuttles between its ends: a 140 x 10 px box whose
// centre lies 29 px above the position (ONE_WAY_PLATFORM, ground material), landed on from above
// and passed from below. A horizontal island stopping at an end takes its speed off the hero
// standing on it and gives the hero its starting speed when it leaves again. Defaults: edges
// 140 and 140, no braking.
class Island : public ObjectClass<Island, MovingGear> {
 public:
  static constexpr const char* QUALIFIED_NAME = "script.objects.gear.Island";

  void createPhysic(const physics::BodyPtr& groundBody) override;
  const runtime::ClassInfo* getEditorPreview() const override;

  bool heroSaved = false;

 protected:
  void resetFields() override;
  void createView() override;
  void setDelay(std::int32_t d) final;
  void setSpeed(double s) final;

 private:
  tavik::TK_SpriteView* sprite_ = nullptr;
  // The hero whose speed the island took at its stop, in the life it was taken in.
  Hero* savedHero_ = nullptr;
  runtime::LifeToken savedHeroLife_;
};

}  // namespace script
