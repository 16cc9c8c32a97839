#pragma once
#include <array>
#include <cstdint>

#include "physics/Body.h"
#include "script/objects/base/LevelObject.h"
#include "script/objects/gear/CloudPart.h"
#include "tavik/platform/objects/TK_PhysicObject.h"
#include "tavik/platform/tweener/TK_Easing.h"

namespace script {

// A one-way cloud of nine bobbing puffs (CloudPart) over a static 140 x 10 px ledge centred 29 px
// above the position (CLOUD and ONE_WAY_PLATFORM, ground material, flagged as a cloud). The hero
// coming down on it (the cloud's position more than 60 px below the hero's centre) detonates it:
// the puffs pulse and the cloud turns hot; lifeTime + 1 updates later it dissolves (the ledge
// turns sensor, the puffs shrink one by one, sound CloudHide) and pauseTime + 1 updates after that
// (pauseTime holding the 15 added at creation) it grows back (sound CloudShow), solid and cool
// again once its last puff has regrown (31 ticks). Timers count updates; a negative time is
// reached at once. Level variables: lifeTime, pauseTime.
class Cloud : public ObjectClass<Cloud, tavik::TK_PhysicObject> {
 public:
  static constexpr const char* QUALIFIED_NAME = "script.objects.gear.Cloud";
  static constexpr std::int32_t DEFAULT_LIFE_TIME = 15;
  static constexpr std::int32_t DEFAULT_PAUSE_TIME = 50;
  static constexpr std::int32_t PAUSE_ADDED = 15;
  static constexpr double LANDING_HEIGHT = 60;
  static constexpr double PULSE_TICKS = 8;
  static constexpr double PULSE_SCALE = 0.1;
  static constexpr double GROW_TICKS = 15;
  static constexpr double PART_DELAY = 2;
  static constexpr std::size_t PART_COUNT = 9;
  static const std::array<CloudPart::Entry, PART_COUNT> PARTS;

  // Starts the cycle: pulse, hot, countdown to dissolving.
  void detonate();
  void heroOnCloud(Hero& hero) override;

  bool setProperty(std::string_view name, const tavik::PropertyValue& value) override;
  void createPhysic(const physics::BodyPtr& groundBody) override;
  void onObjectCreated() override;
  void update() override;
  const runtime::ClassInfo* getEditorPreview() const override;

  std::int32_t lifeTime = DEFAULT_LIFE_TIME;
  std::int32_t pauseTime = DEFAULT_PAUSE_TIME;
  bool isDetonated = false;
  std::int32_t timer = 0;
  bool hidden = false;
  physics::BodyPtr body;
  physics::Shape* shape = nullptr;
  std::array<CloudPart, PART_COUNT> parts;

 protected:
  void resetFields() override;
  void onLifeEnd() override;
  void createView() override;

 private:
  void dissolve();
  void grow();
  // Each puff in order, 2 ticks after the one before, to `scale` of its full scales.
  void tweenParts(double scale, tavik::EaseFunction ease);
};

}  // namespace script
