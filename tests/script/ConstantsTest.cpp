// The game's settings records and shared constants.
#include <gtest/gtest.h>

#include <set>

#include "script/assets/Assets.h"
#include "script/constants/CallbackTypes.h"
#include "script/constants/Friction.h"
#include "script/gameplay/MapOptions.h"
#include "script/gameplay/PhysicOptions.h"

using script::CallbackTypes;

TEST(GameOptions, RoomsOfTenBySevenCellsOf70PxAndStepsOfOne45th) {
  script::MapOptions map;
  EXPECT_EQ(map.roomWidth, 0u);  // derived by the engine's init(), not by the constructor
  map.init();
  // Ten cells of 70 px make 700, and seven make 490.
  EXPECT_EQ(map.roomWidth, 700u);
  EXPECT_EQ(map.roomHeight, 490u);
  ASSERT_TRUE(map.objectsCellSize.has_value());
  EXPECT_EQ(map.objectsCellSize->width, 700);
  EXPECT_EQ(map.objectsCellSize->height, 490);
  // The view is 35 px taller than a room: starting at -18 and ending at 507, it shows 18 px above
  // the room and 17 px below it.
  EXPECT_EQ(map.viewPort, (runtime::Rectangle{0, -18, 700, 525}));
  EXPECT_EQ(map.tilesComposing, 3);
  EXPECT_EQ(map.cameraMode, 1);
  EXPECT_EQ(map.scaleCoeff, 1);

  script::PhysicOptions physics;
  EXPECT_DOUBLE_EQ(physics.deltaTime, 1.0 / 45);
  EXPECT_EQ(physics.gravityX, 0);
  EXPECT_EQ(physics.gravityY, 980);
  EXPECT_EQ(physics.positionIterations, 10u);
  EXPECT_EQ(physics.velocityIterations, 10u);
}

TEST(GameConstants, TheCallbackTypesAreTwentyTwoDistinctTypesInOrder) {
  // The order of this list is part of the test: the entry at index i must own bit i, so BOX is 1,
  // BULLET is 2 and TRANSITION, at index 21, is 1 << 21. A type created between two others moves
  // the bits of those after it.
  const physics::CallbackType all[] = {
      CallbackTypes::BOX,      CallbackTypes::BULLET,  CallbackTypes::CAN_SWITCH,  CallbackTypes::COLLECTABLE,
      CallbackTypes::CHECK_POINT, CallbackTypes::CHEST, CallbackTypes::CLOUD,       CallbackTypes::DOOR,
      CallbackTypes::ENEMY,    CallbackTypes::ELEVATOR, CallbackTypes::EXIT,        CallbackTypes::HERO,
      CallbackTypes::HERO_SENSOR, CallbackTypes::GROUND, CallbackTypes::LOCK,       CallbackTypes::LEVER,
      CallbackTypes::ONE_WAY_PLATFORM, CallbackTypes::SPIKES, CallbackTypes::SPRING, CallbackTypes::SAW,
      CallbackTypes::SECRET,   CallbackTypes::TRANSITION};
  std::set<std::uint64_t> masks;
  for (std::size_t i = 0; i < std::size(all); ++i) {
    EXPECT_EQ(all[i].mask(), std::uint64_t{1} << i);
    EXPECT_FALSE(all[i].isAny());
    masks.insert(all[i].mask());
  }
  EXPECT_EQ(masks.size(), 22u);
}

TEST(GameConstants, TheGroundMaterialIsOneSharedInstance) {
  const auto& ground = script::Friction::GROUND();
  EXPECT_EQ(ground, script::Friction::GROUND());
  EXPECT_DOUBLE_EQ(ground->elasticity(), 0.05);
  EXPECT_EQ(ground->dynamicFriction(), 1);
  EXPECT_EQ(ground->staticFriction(), 1);
  EXPECT_EQ(ground->density(), 2);
  EXPECT_EQ(ground->rollingFriction(), 3);
}

TEST(GameAssets, TheGpuListIsTheGameListFollowedByTheBatWingParts) {
  auto gpu = script::Assets::gpuGameAssets();
  // This must stop the test on a mismatch, because the comparison below takes its length from the
  // first list alone and the indexes after it are not checked.
  ASSERT_EQ(gpu.size(), script::Assets::GAME_ASSETS.size() + 4);
  EXPECT_TRUE(std::equal(script::Assets::GAME_ASSETS.begin(), script::Assets::GAME_ASSETS.end(), gpu.begin()));
  // The four extra parts take indexes 174 to 177, which puts 174 entries in the game list. Adding
  // an asset there moves these indexes.
  EXPECT_EQ(gpu[174], "BatWingFinger");
  EXPECT_EQ(gpu[177], "BatWingUpper");
  // Only the first class and the last object are pinned, so entries may change between the ends
  // without failing here.
  EXPECT_EQ(script::Assets::CLASSES.front(), "GameManager");
  EXPECT_EQ(script::Assets::GAME_OBJECTS.back(), "LeftKeyTutorial");
}
