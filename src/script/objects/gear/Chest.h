#pragma once
#include <array>
#include <cstdint>

#include "physics/Body.h"
#include "runtime/Point.h"
#include "script/objects/base/LevelObject.h"
#include "tavik/platform/display/views/TK_ClipView.h"
#include "tavik/platform/display/views/TK_SpriteView.h"
#include "tavik/platform/objects/TK_PhysicObject.h"
#include "tavik/platform/signals/TK_Signal.h"

namespace script {

// The level's treasure chest: the lid clip ChestTopSprite at (0, -22) over ChestSprite at (0, 8),
// on a static 80 x 70 px box of sand (CHEST). The hero opens it by landing on it (the chest rule
// calls open()): the lid opens, a light turns behind it, its body leaves the physics space one
// tick later, and 20 ticks later the treasure `bays` rises out of it over 75 ticks among
// twinkling sparkles; then onCollect is raised with the chest and the treasure waits for
// collectToGUI, which flies it into the HUD (45 ticks), shrinks it (20) and bursts it (40). The
// chest never closes again within the level.
class Chest : public ObjectClass<Chest, tavik::TK_PhysicObject> {
 public:
  static constexpr const char* QUALIFIED_NAME = "script.objects.gear.Chest";
  static constexpr int LIGHTS_COUNT = 13;
  static constexpr int TWINKLE_PERIOD = 8;
  static constexpr int TWINKLE_TIME = 25;
  static constexpr int SHOW_DELAY = 20;
  static constexpr int RISE_TIME = 75;
  static constexpr double RISE_Y = -150;
  static constexpr int FLIGHT_TIME = 45;
  static constexpr int SHRINK_TIME = 20;
  static constexpr int BURST_TIME = 20;
  static const std::array<runtime::Point, LIGHTS_COUNT> LIGHTS;

  tavik::TK_Signal<tavik::TK_GameObject*>& onCollect() const { return *onCollect_; }
  // Opens the chest; once per life (a later call, such as a second report of the same landing
  // before the body has left, does nothing).
  void open();
  // Flies the risen treasure from startPos to endPos (both in the space of the treasure's new
  // parent, which the GUI makes it a child of right after this call).
  void collectToGUI(runtime::Point startPos, runtime::Point endPos);
  // The hero lands on the chest from above (the chest's origin more than 63 px below the top of
  // the ball, the contact normal pointing down from the hero): the game's treasure flag, a small
  // jump and open(); the contact holds. From the side or below the hero passes through.
  bool heroLandsOn(Hero& hero, const physics::PreReport& report) override;
  void enteredGame(Game& game) override;

  void update() override;
  void createPhysic(const physics::BodyPtr& groundBody) override;
  const runtime::ClassInfo* getEditorPreview() const override;

  // The treasure with its sparkles; shown from the rise on.
  tavik::TK_ViewContainer* bays = nullptr;
  bool opened = false;
  std::int32_t timer = 0;
  std::int32_t lightIndex = 0;
  tavik::TK_ClipView* top = nullptr;
  tavik::TK_SpriteView* chestLight = nullptr;
  tavik::TK_SpriteView* effect = nullptr;
  std::array<tavik::TK_SpriteView*, LIGHTS_COUNT> lights{};

 protected:
  void resetFields() override;
  void onLifeStart() override;
  void createView() override;

 private:
  void stopTop();
  void showTreasure();
  void burst();
  void disposeTreasure();

  tavik::TK_Signal<tavik::TK_GameObject*>* onCollect_ = nullptr;
  tavik::TK_SpriteView* chestSprite_ = nullptr;
  tavik::TK_SpriteView* baysSprite_ = nullptr;
  bool wasOpened_ = false;
};

}  // namespace script
