// The collision rules and the game object's answers, on the level objects in small fixture rooms
// (one room of 10 x 7 cells, the floor's top at y 420, a resting hero's centre at y 391).
#include <algorithm>

#include "FlowFixture.h"
#include "script/menu/components/BitmapText.h"
#include "script/menu/gui/HealthBar.h"
#include "script/menu/gui/StarsBar.h"
#include "script/menu/gui/TimeBar.h"
#include "script/objects/characters/Monster.h"
#include "script/objects/gear/Box.h"
#include "script/objects/gear/Bullet.h"
#include "script/objects/gear/CheckPoint.h"
#include "script/objects/gear/Chest.h"
#include "script/objects/gear/Cloud.h"
#include "script/objects/gear/Door.h"
#include "script/objects/gear/Elevator.h"
#include "script/objects/gear/Exit.h"
#include "script/objects/gear/Key.h"
#include "script/objects/gear/Lever.h"
#include "script/objects/gear/Spring.h"
#include "script/objects/gear/Star.h"
#include "script/objects/special/StarEffect.h"
#include "tavik/platform/map/TK_Map.h"
#include "tavik/platform/map/TK_Room.h"
#include "tavik/platform/map/TK_Tile.h"
#include "tavik/platform/map/TK_TileBody.h"
#include "tavik/platform/events/TK_GameEvent.h"

namespace flow {
namespace {

using script::Hero;
using tavik::TK_GameEvent;

// The hero's centre rests one radius above the floor. A centre at y 391 means a radius of 29, as
// 420 - 29 = 391.
constexpr double REST_Y = 420 - Hero::BODY_RADIUS;

// Drives the hero by key codes and counts what the game announced. The recorder is created in
// SetUp, so its counts cover the whole test, including levels opened one after another.
class GameRules : public GameWorld {
 protected:
  // The key counts as held until its KEY_UP is sent, so a single call keeps the hero rolling
  // through all the ticks that follow.
  void holdRight() { key(runtime::KeyboardEvent::KEY_DOWN, 39); }
  void releaseRight() { key(runtime::KeyboardEvent::KEY_UP, 39); }
  int flows(const char* type) const { return recorder->count(recorder->flow, type); }
  // Only the event types listed in the recorder's kStageEvents are listened for; a count of
  // another type would always be zero.
  int shell(const char* type) const { return recorder->count(recorder->stageEvents, type); }
};

TEST_F(GameRules, TheHeroFallsOntoTheFloorAndRollsWithTheKeys) {
  open(room(object("Hero", 100, 300)));
  ASSERT_NE(hero(), nullptr);
  // ticksUntil runs a tick before it tests the condition and returns -1 at its limit, so a result
  // above zero means that the condition was met. The same check guards nearly every wait below.
  ASSERT_GT(ticksUntil([&] { return hero()->y() > 380; }), 0);
  ticks(30);
  EXPECT_NEAR(hero()->y(), REST_Y, 2);
  double x0 = hero()->x();
  holdRight();
  ticks(30);
  EXPECT_GT(hero()->x(), x0 + 50);
  // posX is a static whole-number copy of the hero's x, with the fraction cut off.
  EXPECT_EQ(Hero::posX, static_cast<int>(hero()->x()));
}

TEST_F(GameRules, AStarIsTakenOnceAndTheExitOpensWithTheLastOneItNeeds) {
  open(room(object("Hero", 100, 391) + object("Star", 250, 391) + object("Star", 400, 391) +
            object("Exit", 650, 370, {{"stars", "number", "2"}})));
  auto* exit = find<script::Exit>();
  ASSERT_NE(exit, nullptr);
  EXPECT_EQ(game->starsTotal, 2u);
  EXPECT_EQ(game->starsForExit, 2u);
  holdRight();
  ASSERT_GT(ticksUntil([&] { return game->starsCollected == 1; }), 0);
  // The exit counts down the stars it still needs, 2 to 1 to 0, while the game counts up the stars
  // collected.
  EXPECT_EQ(exit->stars(), 1u);
  EXPECT_FALSE(exit->isOpened);
  EXPECT_EQ(game->gui->starsBar->textField->text(), "1/2");
  ASSERT_GT(ticksUntil([&] { return game->starsCollected == 2; }), 0);
  EXPECT_EQ(exit->stars(), 0u);
  EXPECT_FALSE(exit->isOpened);
  // The doors open 10 ticks later and the exit counts as open once they are half open.
  EXPECT_NE(find<script::StarEffect>(), nullptr);  // the shine where a star was taken
  // The wait starts on the tick that took the last star, and the exit must open after more than 40
  // ticks but within 60. The lower bound also rejects -1, the answer for an exit that never opens.
  EXPECT_GT(ticksUntil([&] { return exit->isOpened; }, 60), 40);
  ticks(30);
  EXPECT_EQ(game->starsCollected, 2u);
}

TEST_F(GameRules, TheOpenExitCompletesTheLevelOnlyOnTheTickAJumpStarts) {
  // An exit that needs no stars opens by itself, and the hero already stands in it, so the jump is
  // the one condition left.
  open(room(object("Hero", 400, 391) + object("Exit", 400, 370, {{"stars", "number", "0"}})));
  auto* exit = find<script::Exit>();
  ASSERT_NE(exit, nullptr);
  ASSERT_GT(ticksUntil([&] { return exit->isOpened; }, 60), 0);
  ticks(40);  // in the open exit, but no jump
  EXPECT_FALSE(hero()->isComplete);
  EXPECT_EQ(flows(TK_GameEvent::LEVEL_COMPLETED), 0);
  key(runtime::KeyboardEvent::KEY_DOWN, 38);
  ASSERT_GT(ticksUntil([&] { return hero()->isComplete; }, 10), 0);
  ticks(60);
  // The 60 ticks before this leave time for a second completion, which would raise the count to 2.
  EXPECT_EQ(flows(TK_GameEvent::LEVEL_COMPLETED), 1);
  EXPECT_EQ(shell("Hide_Control"), 1);
  // The exit counts as open again at its next update (its right leaf stays slid), but the hero's
  // body has left the physics space: the level completes once.
  EXPECT_TRUE(game->levelCompleted());
  std::uint32_t time = game->timeElapsed;
  ticks(120);
  EXPECT_EQ(game->timeElapsed, time) << "the clock stops at the exit";
}

TEST_F(GameRules, AClosedExitDoesNothing) {
  // The room has no star to satisfy the exit, so it stays closed while the hero jumps inside it.
  open(room(object("Hero", 400, 391) + object("Exit", 400, 370, {{"stars", "number", "1"}})));
  ticks(10);
  key(runtime::KeyboardEvent::KEY_DOWN, 38);
  ticks(60);
  EXPECT_FALSE(hero()->isComplete);
  EXPECT_EQ(flows(TK_GameEvent::LEVEL_COMPLETED), 0);
}

TEST_F(GameRules, ACheckPointBecomesTheRespawnPointAndTheOneBeforeGoesDown) {
  open(room(object("Hero", 100, 391) + object("CheckPoint", 250, 370) + object("CheckPoint", 450, 370)));
  // Checkpoints may be in the objects grid or in the game's lists, so both are searched. One found
  // in both places would be added twice and break the count of two.
  std::vector<script::CheckPoint*> points;
  for (tavik::TK_GameObject* o : game->core()->objectsGrid->getAllObjects())
    if (auto* cp = dynamic_cast<script::CheckPoint*>(o)) points.push_back(cp);
  for (tavik::TK_ObjectList* list : {&game->staticObjects, &game->dynamicObjects, &game->hotObjects})
    for (tavik::TK_GameObject* o = list->firstItem; o; o = o->next)
      if (auto* cp = dynamic_cast<script::CheckPoint*>(o)) points.push_back(cp);
  ASSERT_EQ(points.size(), 2u);
  // The lists say nothing about position. Sorting by x makes points[0] the one at 250, which the
  // hero reaches first.
  std::sort(points.begin(), points.end(), [](auto* a, auto* b) { return a->x() < b->x(); });
  EXPECT_EQ(game->respawnPoint().x, 100);  // the start, before any checkpoint
  holdRight();
  ASSERT_GT(ticksUntil([&] { return points[0]->active(); }), 0);
  EXPECT_EQ(game->respawnPoint().x, 250);
  ASSERT_GT(ticksUntil([&] { return points[1]->active(); }), 0);
  EXPECT_FALSE(points[0]->active());
  EXPECT_EQ(game->respawnPoint().x, 450);
}

TEST_F(GameRules, AnEnemyHurtsByHalfAHeartAndNotAgainWhileTheHeroIsHurt) {
  open(room(object("Hero", 100, 391) + object("Spike", 300, 385)));
  holdRight();
  ASSERT_GT(ticksUntil([&] { return hero()->isHurt; }), 0);
  // Health is counted in hearts and starts at 3, so half a heart leaves 2.5 and the third heart,
  // index 2, is drawn half full.
  EXPECT_DOUBLE_EQ(game->healthAmount, 2.5);
  EXPECT_EQ(game->gui->healthBar->hearts[2]->currentFrame(), static_cast<std::uint32_t>(script::HealthBar::HALF));
  // The right key is still held. Health is checked after each tick, so a failure names the tick on
  // which the second loss came.
  for (int i = 0; i < 35; ++i) {
    ticks(1);
    ASSERT_DOUBLE_EQ(game->healthAmount, 2.5) << "tick " << i;
  }
  EXPECT_EQ(flows(TK_GameEvent::GAME_OVER), 0);
}

TEST_F(GameRules, LandingOnAnEnemyWithoutHornsKillsItAndCostsNothing) {
  open(room(object("Hero", 300, 200) + object("Bat", 300, 390, {{"enableFlying", "boolean", "0"}})));
  auto* monster = find<script::Monster>();
  ASSERT_NE(monster, nullptr);
  ASSERT_GT(ticksUntil([&] { return monster->isDead; }), 0);
  // Y grows downward, so a negative velocity is upward movement.
  EXPECT_LT(hero()->body->velocity().y, 0) << "the hero bounces up";
  EXPECT_DOUBLE_EQ(game->healthAmount, 3);
  EXPECT_FALSE(hero()->isHurt);
}

TEST_F(GameRules, SpikesKillOnceAndADeadHeroIsNeitherHurtNorKilledAgain) {
  // The spike tile is column 4, which spans x 280 to 350, and the hero drops onto its middle at
  // 315.
  open(room(object("Hero", 315, 250), {"*", "*", "*", "*", "*", "*", "Cba Cba Cba Cba Eba Cba Cba Cba Cba Cba"}));
  ASSERT_GT(ticksUntil([&] { return hero()->isDead; }), 0);
  ticks(1);
  EXPECT_EQ(flows(TK_GameEvent::GAME_OVER), 1);
  // Spikes take a whole heart, from 3 to 2, where touching an enemy takes half of one.
  EXPECT_DOUBLE_EQ(game->healthAmount, 2);
  EXPECT_TRUE(game->heroDown());
  // The three ways of harming the hero are called directly on the dead one. None may cost health
  // or announce another game over.
  game->reduceHealth(physics::Vec2{315, 400});
  game->killHero(std::nullopt, true);
  game->spikesCollide();
  ticks(60);
  EXPECT_EQ(flows(TK_GameEvent::GAME_OVER), 1);
  EXPECT_DOUBLE_EQ(game->healthAmount, 2);
  EXPECT_TRUE(hero()->isDead);
  EXPECT_FALSE(hero()->body->inSpace()) << "the dead hero leaves the physics space";
}

TEST_F(GameRules, TheLastHalfHeartLostIsADeath) {
  open(room(object("Hero", 100, 391)));
  ticks(2);
  game->healthAmount = 0.5;
  game->reduceHealth(std::nullopt);
  // No tick runs after reduceHealth: the death, the empty health and the game-over record are all
  // in place when the call returns.
  EXPECT_TRUE(hero()->isDead);
  EXPECT_DOUBLE_EQ(game->healthAmount, 0);
  EXPECT_EQ(flows(TK_GameEvent::GAME_OVER), 1);
}

TEST_F(GameRules, ARespawnBringsTheHeroBackAtTheRespawnPointWithItsHealth) {
  open(room(object("Hero", 315, 250), {"*", "*", "*", "*", "*", "*", "Cba Cba Cba Cba Eba Cba Cba Cba Cba Cba"}));
  ASSERT_GT(ticksUntil([&] { return hero()->isDead; }), 0);
  ticks(40);
  game->respawn();
  EXPECT_FALSE(hero()->isDead);
  EXPECT_FALSE(game->heroDown());
  EXPECT_TRUE(hero()->body->inSpace());
  // No tick has run since the respawn, so the position can be compared exactly. The hero comes
  // back 80 px above its starting point, at y 250 - 80 = 170, and falls from there.
  EXPECT_EQ(hero()->x(), 315);
  EXPECT_EQ(hero()->y(), 250 - 80);
  // The heart lost to the spikes is not given back.
  EXPECT_DOUBLE_EQ(game->healthAmount, 2);
}

TEST_F(GameRules, ASawKillsAndEnemiesDieOnSpikesAndSaws) {
  // The spikes fill columns 7 and 8, x 490 to 630. The ball at 600 falls onto them, while the one
  // at 420 comes down on plain ground.
  open(room(object("Hero", 100, 391) + object("Saw", 300, 380) +
                object("SpikeBall", 420, 200, {{"lockMoving", "boolean", "1"}}) +
                object("SpikeBall", 600, 200, {{"lockMoving", "boolean", "1"}}),
            {"*", "*", "*", "*", "*", "*", "Cba Cba Cba Cba Cba Cba Cba Eba Eba Cba"}));
  std::vector<script::Monster*> monsters;
  for (tavik::TK_ObjectList* list : {&game->staticObjects, &game->dynamicObjects, &game->hotObjects})
    for (tavik::TK_GameObject* o = list->firstItem; o; o = o->next)
      if (auto* m = dynamic_cast<script::Monster*>(o)) monsters.push_back(m);
  std::vector<bool> overSpikes;
  for (auto* m : monsters) {
    m->bodies.front()->setVelocity({0, 300});  // falling enemies
    // The side is noted before any tick runs, while both balls are still at their starting places;
    // 540 lies between them.
    overSpikes.push_back(m->x() > 540);
  }
  holdRight();
  ASSERT_GT(ticksUntil([&] { return hero()->isDead; }), 0);
  ticks(30);
  EXPECT_EQ(flows(TK_GameEvent::GAME_OVER), 1);
  ASSERT_EQ(monsters.size(), 2u);
  // A killed enemy may already have been destroyed after these ticks, so either state counts as
  // dead. The ball over plain ground must be in neither.
  for (std::size_t i = 0; i < monsters.size(); ++i)
    EXPECT_EQ(monsters[i]->isDead || monsters[i]->isDestroyed(), overSpikes[i]) << i;
}

TEST_F(GameRules, LandingOnAChestOpensItOnceAndTheTreasureFliesToTheHud) {
  open(room(object("Hero", 300, 200) + object("Chest", 300, 390)));
  auto* chest = find<script::Chest>();
  ASSERT_NE(chest, nullptr);
  ASSERT_GT(ticksUntil([&] { return chest->opened; }), 0);
  EXPECT_TRUE(game->baysCollected);
  EXPECT_LT(hero()->body->velocity().y, 0) << "the hero bounces off the chest";
  // Opening the chest does not hand over the treasure at once: it either does not exist yet or has
  // not moved to the HUD.
  EXPECT_TRUE(!chest->bays || chest->bays->parent() != game->gui);
  // The limit adds the chest's own delay and rise time, with five ticks to spare, so it follows
  // those constants when they change.
  ASSERT_GT(ticksUntil([&] { return chest->bays && chest->bays->parent() == game->gui; },
                       script::Chest::SHOW_DELAY + script::Chest::RISE_TIME + 5),
            0);
  // The treasure icon of the stars bar shows 60 ticks after the treasure's flight starts.
  ticks(59);
  // Checking after 59 ticks and again after one more pins the change to the 60th tick.
  EXPECT_FALSE(game->gui->starsBar->baysIcon->visible());
  ticks(1);
  EXPECT_TRUE(game->gui->starsBar->baysIcon->visible());
}

TEST_F(GameRules, TheHeroPassesThroughAChestFromTheSide) {
  open(room(object("Hero", 100, 391) + object("Chest", 300, 390)));
  auto* chest = find<script::Chest>();
  holdRight();
  // Beyond x 400 the hero has rolled past the chest at 300, meeting it only from the side and
  // never landing on it.
  ASSERT_GT(ticksUntil([&] { return hero()->x() > 400; }), 0);
  EXPECT_FALSE(chest->opened);
  EXPECT_FALSE(game->baysCollected);
}

TEST_F(GameRules, ASecretWallLetsTheHeroThroughAndFadesAwayFromItsFirstTouch) {
  open(room(object("Hero", 100, 391), {"*", "*", "*", "*", "*", "* * * * Gba Gba * * * *",
                                       "Cba Cba Cba Cba Cba Cba Cba Cba Cba Cba"}));
  tavik::TK_Room* r = game->core()->map->getRoom(0, 0);
  auto tiles = [&](std::uint32_t col) { return r->stack(col, 5)->size(); };
  ASSERT_EQ(tiles(4) + tiles(5), 2u);
  // The body is taken from its tile now, because the tiles are gone by the end of the fade.
  physics::BodyPtr secret = r->getTileWithPhysic(4, 5)->body->body;
  ASSERT_TRUE(secret->inSpace());
  holdRight();
  // The wall covers columns 4 and 5, x 280 to 420. The hero's right edge reaches it when its
  // centre is at 280 - 29 = 251.
  int touched = ticksUntil([&] { return hero()->x() + Hero::BODY_RADIUS >= 280; });
  ASSERT_GT(touched, 0);
  ticks(2);
  EXPECT_FALSE(secret->inSpace()) << "the body goes at once";
  EXPECT_EQ(tiles(4) + tiles(5), 2u) << "the tiles fade first";
  // That makes 18 ticks since the touch, by which time both cells must be empty.
  ticks(16);
  EXPECT_EQ(tiles(4) + tiles(5), 0u);
  // The hero's left edge clears the wall at 420 + 29 = 449, so a centre beyond 450 means that it
  // has gone right through.
  ASSERT_GT(ticksUntil([&] { return hero()->x() > 450; }), 0) << "the hero is not stopped";
}

TEST_F(GameRules, ASpringThrowsWhatLandsOnItsTop) {
  open(room(object("Hero", 300, 200) + object("Spring", 300, 420, {{"power", "number", "700"}})));
  auto* spring = find<script::Spring>();
  ASSERT_NE(spring, nullptr);
  // The spring's clip stands still until the spring is triggered, so a running clip marks the
  // throw.
  ASSERT_GT(ticksUntil([&] { return !spring->clip->stopped; }), 0);
  EXPECT_NEAR(hero()->body->velocity().y, -700, 30);
  EXPECT_TRUE(spring->enableHotUpdate());
}

TEST_F(GameRules, ASpringThrowsABoxThatLandsOnItsTopAsItThrowsTheHero) {
  // The spring has no power variable here, yet the same speed of 700 is expected, so this also
  // fixes its default. The hero stands well away at x 100.
  open(room(object("Hero", 100, 391) + object("Box", 300, 250) + object("Spring", 300, 420)));
  auto* box = find<script::Box>();
  auto* spring = find<script::Spring>();
  ASSERT_TRUE(box && spring);
  ASSERT_GT(ticksUntil([&] { return !spring->clip->stopped; }), 0);
  EXPECT_NEAR(box->body->velocity().y, -700, 30);
}

TEST_F(GameRules, ABoxMeetsAOneWayPlatformFromAboveAndFromBelow) {
  // The island's solid strip: 140 x 10 px, its centre 29 px above the island's position.
  for (bool fromBelow : {false, true}) {
    SCOPED_TRACE(fromBelow ? "rising into it" : "falling onto it");
    open(room(object("Hero", 60, 391) + object("Island", 350, 250, {{"enableMovement", "boolean", "0"}}) +
              object("Box", 350, fromBelow ? 300 : 100)));
    auto* box = find<script::Box>();
    ASSERT_NE(box, nullptr);
    // The box starts below the strip and is thrown upward; in the other pass it only falls.
    if (fromBelow) box->body->setVelocity({0, -500});
    ticks(40);
    if (fromBelow) {
      // The strip's centre is at 250 - 29 = 221, so its underside is at 226. A box of half height
      // 34 held below it has its centre at 260 or lower, with one pixel allowed.
      EXPECT_GT(box->y(), 250 - 24 + 34 - 1) << "held under the strip";
    } else {
      // The strip's top is at 216, so a box resting on it has its centre at 216 - 34 = 182.
      EXPECT_NEAR(box->y(), 250 - 34 - 34, 2) << "resting on the strip";
    }
    // The same game opens the second level, so the first one is cleared before the next pass.
    game->clear();
  }
}

TEST_F(GameRules, AKeyOpensALockedDoorSixtyTicksAfterItIsUsed) {
  open(room(object("Hero", 100, 391) + object("Key", 220, 391) +
            object("Door", 450, 350, {{"hasLock", "boolean", "1"}})));
  auto* key = find<script::Key>();
  auto* door = find<script::Door>();
  ASSERT_TRUE(key && door);
  holdRight();
  ASSERT_GT(ticksUntil([&] { return game->collectedKey == key; }), 0);
  ASSERT_NE(key->clip, nullptr);
  EXPECT_EQ(key->clip->parent(), game->gui) << "the key flies into the HUD";
  // The right key is still held, so the hero carries the key to the door and the lock goes on
  // contact.
  ASSERT_GT(ticksUntil([&] { return !door->hasLock(); }), 0);
  EXPECT_EQ(game->collectedKey, nullptr) << "the key is used once";
  EXPECT_EQ(key->clip->parent(), game->core()->getLayerByName("Dynamic_Front")) << "and from there to the door";
  ticks(35);
  EXPECT_NEAR(key->clip->x(), door->x(), 1);
  EXPECT_NEAR(key->clip->y(), door->y(), 1);
  // With the 35 ticks above, this is tick 58 after the key was used. The door must still be shut
  // here and moving two ticks later.
  ticks(23);
  EXPECT_FALSE(door->isMoving);
  EXPECT_FALSE(door->opened());
  ticks(2);
  EXPECT_TRUE(door->isMoving);
  EXPECT_TRUE(door->opened());
  EXPECT_TRUE(key->isDestroyed()) << "the key has shrunk away";
  ASSERT_GT(ticksUntil([&] { return hero()->x() > 520; }), 0) << "through the open door";
}

TEST_F(GameRules, WithoutAKeyTheLockStaysShut) {
  open(room(object("Hero", 100, 391) + object("Door", 300, 350, {{"hasLock", "boolean", "1"}})));
  auto* door = find<script::Door>();
  holdRight();
  ticks(150);
  EXPECT_TRUE(door->hasLock());
  EXPECT_FALSE(door->isMoving);
  EXPECT_FALSE(door->opened());
  // The right key is held for all 150 ticks, and the hero still has not passed the door's own x.
  EXPECT_LT(hero()->x(), 300) << "the leaf stops the hero";
  EXPECT_FALSE(hero()->isDead);
}

TEST_F(GameRules, TheHeroJumpsUpThroughACloudLandsOnItAndDetonatesIt) {
  open(room(object("Hero", 300, 391) + object("Cloud", 300, 330, {{"lifeTime", "number", "200"}})));
  auto* cloud = find<script::Cloud>();
  ticks(10);
  key(runtime::KeyboardEvent::KEY_DOWN, 38);
  // The jump key is down for three ticks and then released, so the landing on the cloud comes from
  // a single jump.
  ticks(3);
  key(runtime::KeyboardEvent::KEY_UP, 38);
  ASSERT_GT(ticksUntil([&] { return cloud->isDetonated; }, 120), 0);
  ticks(30);
  // The hero stands 34 px plus its radius above the cloud's position: 330 - 34 - 29 = 267. The
  // long lifeTime keeps the cloud in place for the check; the test with a lifeTime of 5 covers its
  // vanishing.
  EXPECT_NEAR(hero()->y(), 330 - 34 - Hero::BODY_RADIUS, 3) << "standing on the cloud";
  EXPECT_FALSE(cloud->hidden);
}

TEST_F(GameRules, TheHeroRollingIntoALeverPushesItOverAndIsSlowedOnIt) {
  // The stick leans right: the hero pushes it over from the right.
  open(room(object("Hero", 500, 391) + object("Lever", 300, 420)));
  auto* lever = find<script::Lever>();
  key(runtime::KeyboardEvent::KEY_DOWN, 37);
  bool slowed = false;
  ASSERT_GT(ticksUntil([&] {
              // The hero may be on the lever for only some of the ticks, so the flag is sampled on
              // each one and stays set once seen.
              slowed = slowed || hero()->onTheLever;
              return lever->flip();
            }),
            0);
  EXPECT_TRUE(slowed);
}

TEST_F(GameRules, AHeroRollingAtFullSpeedSwitchesALeverWhereverItsRollMeetsTheKnob) {
  // Seven pixels a step: the knob's push distance (24 to 34 px from its centre) is crossed in one or
  // two steps, the first of them the step the touch begins.
  for (int start : {560, 562, 564, 566, 568, 570, 572}) {
    SCOPED_TRACE(start);
    open(room(object("Hero", start, 391) + object("Lever", 300, 420)));
    auto* lever = find<script::Lever>();
    key(runtime::KeyboardEvent::KEY_DOWN, 37);
    EXPECT_GT(ticksUntil([&] { return lever->flip(); }, 120), 0);
    // The key is released before the level is cleared, so the next pass does not begin with it
    // held.
    key(runtime::KeyboardEvent::KEY_UP, 37);
    game->clear();
  }
}

TEST_F(GameRules, ABoxPushedIntoALeverSwitchesIt) {
  // The lever starts flipped because this push comes from the left, opposite to the tests above,
  // and has to turn it back.
  open(room(object("Hero", 100, 391) + object("Box", 200, 386) + object("Lever", 330, 420, {{"flip", "boolean", "1"}})));
  auto* lever = find<script::Lever>();
  holdRight();
  ASSERT_GT(ticksUntil([&] { return !lever->flip(); }, 200), 0);
  // The box stays between the two, so the hero is still more than 40 px short of the lever when it
  // switches.
  EXPECT_LT(hero()->x(), 330 - 40) << "the box, not the hero, reached the lever";
}

TEST_F(GameRules, TheHeroFallsThroughACloudOnceItHasDissolved) {
  open(room(object("Hero", 300, 200) + object("Cloud", 300, 330, {{"lifeTime", "number", "5"}})));
  auto* cloud = find<script::Cloud>();
  ASSERT_GT(ticksUntil([&] { return cloud->isDetonated; }, 60), 0);
  ASSERT_GT(ticksUntil([&] { return cloud->hidden; }, 60), 0);
  ticks(40);
  // The hero first landed on the cloud, which set it off; ending at the floor's resting height
  // shows that the hidden cloud no longer carries it.
  EXPECT_NEAR(hero()->y(), REST_Y, 3) << "on the floor";
}

TEST_F(GameRules, TheHeroPushesABoxAndLetsItGoWhenItsSensorLeaves) {
  open(room(object("Hero", 100, 391) + object("Box", 300, 390)));
  auto* box = find<script::Box>();
  holdRight();
  ASSERT_GT(ticksUntil([&] { return hero()->pushedObject == box; }), 0);
  // The friction lock is set by hand so that its release can be seen: letting go of the box has to
  // clear it.
  box->setLockFriction(true);
  releaseRight();
  // Rolling left takes the hero away from the box, which is what ends the push.
  key(runtime::KeyboardEvent::KEY_DOWN, 37);
  ASSERT_GT(ticksUntil([&] { return hero()->pushedObject == nullptr; }), 0);
  EXPECT_FALSE(box->lockFriction());
}

TEST_F(GameRules, AnElevatorComingDownOnTheHeroCrushesItAndTurns) {
  open(room(object("Hero", 300, 391) +
            object("Elevator", 300, 200,
                   {{"isLifted", "boolean", "1"}, {"hasLever", "boolean", "0"}, {"weight", "number", "4"}})));
  auto* elevator = find<script::Elevator>();
  ticks(5);
  // The elevator starts lifted at y 200 above the hero, so activating it sends it down.
  elevator->activate();
  ASSERT_GT(ticksUntil([&] { return hero()->isDead; }), 0);
  // Crushing the hero reverses the elevator, so it counts as lifted again although it has only
  // just turned.
  EXPECT_TRUE(elevator->isLifted()) << "heading back up";
  EXPECT_LT(elevator->y(), hero()->y());
  EXPECT_EQ(flows(TK_GameEvent::GAME_OVER), 1);
}

TEST_F(GameRules, ABulletKillsAnEnemyAndOnlyItselfOnAWall) {
  open(room(object("Hero", 60, 391) + object("Bullet", 200, 391) + object("Bat", 400, 390, {{"enableFlying", "boolean", "0"}}) +
            object("Bullet", 600, 300)));
  ticks(1);
  std::vector<script::Bullet*> bullets;
  for (tavik::TK_GameObject* o = game->dynamicObjects.firstItem; o; o = o->next)
    if (auto* b = dynamic_cast<script::Bullet*>(o)) bullets.push_back(b);
  ASSERT_EQ(bullets.size(), 2u);
  // After sorting by x, bullets[0] is the one at 200, sent right toward the bat, and bullets[1]
  // the one at 600, sent down into the floor.
  std::sort(bullets.begin(), bullets.end(), [](auto* a, auto* b) { return a->x() < b->x(); });
  bullets[0]->body->setVelocity({300, 0});
  bullets[1]->body->setVelocity({0, 300});
  auto* monster = find<script::Monster>();
  // Both results are waited for together, since the two bullets need not hit on the same tick.
  ASSERT_GT(ticksUntil([&] { return monster->isDead && bullets[1]->burst(); }), 0);
  EXPECT_TRUE(bullets[0]->burst());
  EXPECT_DOUBLE_EQ(game->healthAmount, 3);
}

}  // namespace
}  // namespace flow
