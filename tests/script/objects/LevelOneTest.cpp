/*
 * Plays level 1 from its stored recording and checks that it completes within 900 ticks with the
 * stars and treasure collected and full expected health, and that two runs end in the same state
 * hash.
 */
#include "script/FlowFixture.h"
#include "script/gameplay/Levels.h"
#include "script/gameplay/Walkthrough.h"
#include "script/objects/gear/Chest.h"
#include "script/objects/gear/Exit.h"

namespace flow {
namespace {

using LevelOne = GameWorld;

TEST_F(LevelOne, ItsHeldRecordingPlaysTheLevelToTheExitWithEveryStarAndTheTreasure) {
  ASSERT_FALSE(script::Walkthrough::getLevel(1).empty());
  EXPECT_TRUE(script::Walkthrough::getLevel(0).empty());
  EXPECT_TRUE(script::Walkthrough::getLevel(31).empty());
  controller->initSimulator(1);
  open(std::string(script::Levels::getText(1)), 1);
  ASSERT_GT(ticksUntil([&] { return game->levelCompleted(); }, 900), 0);
  EXPECT_EQ(game->starsCollected, 5u);
  EXPECT_EQ(game->starsTotal, 5u);
  EXPECT_TRUE(game->baysCollected);
  EXPECT_DOUBLE_EQ(game->healthAmount, 3);
  EXPECT_TRUE(hero()->isComplete);
}

TEST_F(LevelOne, TheSameRecordingGivesTheSameFinalState) {
  std::vector<std::uint64_t> hashes;
  for (int run = 0; run < 2; ++run) {
    // The simulator is set up anew before each opening, so both runs replay the same input; the 30
    // ticks after completion let a late divergence reach the hash.
    controller->initSimulator(1);
    open(std::string(script::Levels::getText(1)), 1);
    ASSERT_GT(ticksUntil([&] { return game->levelCompleted(); }, 900), 0);
    ticks(30);
    hashes.push_back(game->stateHash());
    game->clear();
  }
  EXPECT_EQ(hashes[0], hashes[1]);
}

}  // namespace
}  // namespace flow
