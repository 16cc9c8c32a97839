#pragma once
#include <cstdint>
#include <vector>

#include "physics/Body.h"
#include "script/objects/base/LevelObject.h"
#include "script/menu/components/BitmapText.h"
#include "tavik/platform/display/views/TK_ClipView.h"
#include "tavik/platform/display/views/TK_SpriteView.h"
#include "tavik/platform/objects/TK_PhysicObject.h"

namespace script {

// The level's exit: two door leaves (ExitDoorLeft, ExitDoorRight: frame 1 closed, 2 open) under
// the arch ExitArc and a counter (BitmapText style 5 at (14, -102)) of the stars still needed.
// When the count reaches 0 the leaves slide apart over 75 ticks, 10 ticks after the exit is (or
// next comes) on screen, uncovering a turning portal; the exit counts as open from the tick the
// right leaf has slid 25 px. A static sensor box from (-33, -50) to (33, 70) carries EXIT.
// Level variable: stars (default 5).
class Exit : public ObjectClass<Exit, tavik::TK_PhysicObject> {
 public:
  static constexpr const char* QUALIFIED_NAME = "script.objects.gear.Exit";
  static constexpr double DOORS_FPS = 20;
  static constexpr int DOORS_TIME = 75;
  static constexpr double SPIRAL_SPEED = -1.5;
  static constexpr double SPARKS_SPEED = 0.25;
  static constexpr double SENSOR_WIDTH = 66;

  std::uint32_t stars() const { return _stars; }
  // Ignored once the count is 0. Otherwise shows the new count; at 0 the doors are due to open;
  // on screen the counter effect plays.
  void setStars(std::uint32_t v);
  bool isLastStar() const { return _stars == 1; }

  bool setProperty(std::string_view name, const tavik::PropertyValue& value) override;
  void createPhysic(const physics::BodyPtr& groundBody) override;
  void onViewAdded() override;
  void update() override;
  const runtime::ClassInfo* getEditorPreview() const override;
  void enteredGame(Game& game) override;

  // Read and cleared by the exit rule.
  bool isOpened = false;
  bool allStarsEarned = false;
  tavik::ViewPtr<BitmapText> fldStars;
  tavik::TK_ClipView* doorLeft = nullptr;
  tavik::TK_ClipView* doorRight = nullptr;
  tavik::TK_SpriteView* portalColor = nullptr;
  tavik::TK_SpriteView* portalSpiral = nullptr;
  tavik::TK_SpriteView* portalSparks = nullptr;

 protected:
  void resetFields() override;
  void createView() override;

 private:
  void openDoors();
  void playCounterEffect();

  std::uint32_t _stars = 5;
  tavik::TK_SpriteView* arc_ = nullptr;
  // Free counter-effect sprites (every one made is kept by the exit's life).
  std::vector<tavik::TK_SpriteView*> effects_;
};

}  // namespace script
