// The enemies in small rooms of the game (its collision rules and its answers): stomps and hurts,
// deaths on terrain spikes and saws, blinking, the spike ball's sleep, chase and respawn, the
// bat's patrol and bob. One room of 10 x 7 cells, the floor's top at y 420 (a resting hero's
// centre at y 391).
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "script/objects/EnemiesFixture.h"
#include "script/objects/characters/Bat.h"
#include "script/objects/characters/Monster.h"
#include "script/objects/characters/Spike.h"
#include "script/objects/characters/SpikeBall.h"
#include "tavik/platform/math/TK_Math.h"

namespace flow {
namespace {

using script::Bat;
using script::Hero;
using script::Monster;
using script::Spike;
using script::SpikeBall;

// ---- the enemy base, every class ----

struct StompCase {
  // Goes to SCOPED_TRACE, so a failure inside the shared loop tells which row it belongs to.
  const char* name;
  std::string enemy;
  // UP is pressed in mid-fall, not at the start, so the key is already down when the hero lands.
  bool jumpHeld;
  // When false, the row expects the opposite outcome: the enemy lives and the hero is hurt.
  bool killed;
  // Compared only in rows that kill; the others carry 0 as a filler.
  double bounce;  // the hero's vertical speed on the tick of the stomp
};

// Each row drops the hero from y 150 straight onto one enemy at x 300 and runs until either the
// enemy is dead or the hero is hurt. The two outcomes exclude each other, so the first to come
// decides the row.
TEST_F(Enemies, ALandingKillsAnUnhornedEnemyAndBouncesTheHeroWhileAHornedOneHurts) {
  // With flying off the bat keeps its x, so the hero falling at the same x cannot miss it.
  const Var still{"enableFlying", "boolean", "0"};
  const std::vector<StompCase> cases = {
      {"unhorned bat", object("Bat", 300, 380, {still}), false, true, Hero::KILL_BACK_IMPULSE},
      {"unhorned bat, jump held", object("Bat", 300, 380, {still}), true, true, Hero::JUMP_VELOCITY},
      {"horned bat", object("Bat", 300, 380, {still, {"hasHorns", "boolean", "1"}}), false, false, 0},
      {"horned bat, jump held", object("Bat", 300, 380, {still, {"hasHorns", "boolean", "1"}}), true, false, 0},
      {"spike", object("Spike", 300, 385), false, false, 0},
      {"spike ball", object("SpikeBall", 300, 386, {{"lockMoving", "boolean", "1"}}), false, false, 0},
      {"unhorned spider", object("Spider", 300, 385, {{"enableMove", "boolean", "0"}}), false, true, Hero::KILL_BACK_IMPULSE},
      {"unhorned spider, jump held", object("Spider", 300, 385, {{"enableMove", "boolean", "0"}}), true, true,
       Hero::JUMP_VELOCITY},
      {"horned spider", object("Spider", 300, 385, {{"enableMove", "boolean", "0"}, {"hasHorns", "boolean", "1"}}), false,
       false, 0},
      {"spider on a web (always horned)", object("SpiderOnWeb", 300, 330, {{"length", "number", "0"}}), false, false, 0},
      {"unhorned spitter", object("Spitter", 300, 382), false, true, Hero::KILL_BACK_IMPULSE},
      {"horned spitter, jump held", object("Spitter", 300, 382, {{"hasHorns", "boolean", "1"}}), true, false, 0},
  };
  for (const StompCase& c : cases) {
    SCOPED_TRACE(c.name);
    open(room(object("Hero", 300, 150) + c.enemy));
    // Looked up by the base class, so one loop serves every enemy class in the table.
    Monster* monster = find<Monster>();
    ASSERT_NE(monster, nullptr);
    if (c.jumpHeld) {
      // The hero starts at 150 and the enemies of the jump rows stand near 380, so passing 250
      // means he is still in the air.
      ASSERT_GT(ticksUntil([&] { return hero()->y() > 250; }), 0);
      hold(UP);
    }
    // Stops on the very tick of the contact, so the speed read below is the bounce itself, before
    // later ticks change it.
    ASSERT_GT(ticksUntil([&] { return monster->isDead || hero()->isHurt; }), 0);
    EXPECT_EQ(monster->isDead, c.killed);
    if (c.killed) {
      EXPECT_DOUBLE_EQ(hero()->body->velocity().y, c.bounce);
      EXPECT_FALSE(hero()->isHurt);
      // A hero who stomps keeps his full health of 3; one who is hurt loses half a point, 3 - 0.5
      // = 2.5.
      EXPECT_DOUBLE_EQ(game->healthAmount, 3);
    } else {
      EXPECT_DOUBLE_EQ(game->healthAmount, 2.5);
    }
    // Done for every row, also those that did not press the key, so the next row starts with it
    // up.
    release(UP);
    game->clear();
  }
}

// The counterpart of the stomp rows: the same kind of hornless bat, but at y 390, level with a
// hero walking at 391, so the contact comes from the side and the roles are reversed.
TEST_F(Enemies, AnUnhornedEnemyMetFromTheSideHurtsAndLives) {
  open(room(object("Hero", 100, 391) + object("Bat", 300, 390, {{"enableFlying", "boolean", "0"}})));
  Bat* bat = find<Bat>();
  hold(RIGHT);
  ASSERT_GT(ticksUntil([&] { return hero()->isHurt; }), 0);
  EXPECT_FALSE(bat->isDead);
  EXPECT_DOUBLE_EQ(game->healthAmount, 2.5);
}

struct HazardCase {
  const char* name;
  std::string objects;
  // The room's terrain from top to bottom, one string for each row of cells; the last one is the
  // floor.
  std::vector<std::string> rows;
};

// Every row brings one enemy and one hazard together, by falling, flying, walking, a moving saw or
// simply by placement, and then follows the death up to the destruction.
TEST_F(Enemies, TerrainSpikesAndSawsKillEveryEnemyAtTheFirstTouch) {
  // A locked ball does not steer toward the hero, so it falls straight down onto the hazard under
  // it.
  const Var locked{"lockMoving", "boolean", "1"};
  const std::vector<HazardCase> cases = {
      {"spike ball falling on spikes", object("SpikeBall", 350, 200, {locked}), SPIKED_FLOOR},
      {"bat flying down onto spikes",
       object("Bat", 350, 150, {{"verticalMode", "boolean", "1"}, {"rightEdge", "number", "300"}}), SPIKED_FLOOR},
      {"spike ball falling on a saw", object("SpikeBall", 550, 150, {locked}) + object("Saw", 550, 300), floorRows()},
      {"bat flying into a saw", object("Bat", 200, 250, {{"rightEdge", "number", "300"}}) + object("Saw", 400, 250),
       floorRows()},
      {"spike under a saw", object("Spike", 550, 385) + object("Saw", 550, 320), floorRows()},
      {"spider walking onto spikes", object("Spider", 200, 385, {{"rightEdge", "number", "300"}}), SPIKED_FLOOR},
      {"spider on a web hanging into spikes", object("SpiderOnWeb", 350, 395, {{"length", "number", "3"}}), SPIKED_FLOOR},
      {"spider on a web under a saw", object("SpiderOnWeb", 550, 300) + object("Saw", 550, 200), floorRows()},
      {"spitter in a saw's way",
       object("Spitter", 500, 382, {{"delay", "number", "1000"}}) +
           object("Saw", 300, 370, {{"leftEdge", "number", "0"}, {"rightEdge", "number", "300"}}),
       floorRows()},
  };
  for (const HazardCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The hero waits at x 60, away from the hazards, so the death cannot come from him; the check
    // that he is unhurt confirms it.
    open(room(object("Hero", 60, 391) + c.objects, c.rows));
    Monster* monster = find<Monster>();
    ASSERT_NE(monster, nullptr);
    ASSERT_GT(ticksUntil([&] { return monster->isDead; }), 0);
    EXPECT_FALSE(monster->body->inSpace()) << "a dying enemy leaves the physics space";
    // Being hot keeps a dying enemy updated even when the camera leaves it, so that its explosion
    // can finish.
    EXPECT_TRUE(monster->enableHotUpdate());
    // The limit of 35 ticks and the lower bound of 25 enclose the explosion's 30: the enemy must
    // neither vanish early nor stay on.
    EXPECT_GT(ticksUntil([&] { return monster->isDestroyed(); }, EXPLOSION_TICKS + 5), EXPLOSION_TICKS - 5);
    EXPECT_FALSE(hero()->isHurt);
    game->clear();
  }
}

// Kills each enemy once and then again by three different routes while it is dying. The counts of
// explosions and destructions show whether a repeated kill had an effect.
TEST_F(Enemies, EveryEnemyDiesOnceWhateverKillsItAgainAndIsDestroyedWhenItsExplosionHasPlayed) {
  for (const char* className : {"Bat", "Spike", "SpikeBall", "Spider", "SpiderOnWeb", "Spitter"}) {
    SCOPED_TRACE(className);
    open(room(object("Hero", 60, 391) + object(className, 400, 300)));
    Monster* monster = find<Monster>();
    ASSERT_NE(monster, nullptr);
    ticks(2);
    // The counter goes up by one with a destruction. Taken before the death, it lets the end of
    // the test tell one destruction from two.
    const std::uint32_t generation = monster->generation();
    monster->dead();
    // This tick puts the later kills in the middle of the dying instead of on the tick of the
    // first kill.
    ticks(1);
    monster->dead();
    monster->hazardHit();
    monster->bulletHit(std::nullopt);
    EXPECT_EQ(explosions(*monster), 1);
    EXPECT_TRUE(monster->isDead);
    // An assertion that ends the test, because the next line reads through the pointer.
    ASSERT_NE(monster->body, nullptr) << "the body is kept until the destruction";
    EXPECT_FALSE(monster->body->inSpace());
    EXPECT_TRUE(monster->bodies.empty());
    // One tick of the explosion has already passed, so about 29 of its 30 remain; the bounds
    // accept 27 to 32.
    const int ticksToEnd = ticksUntil([&] { return monster->isDestroyed(); });
    EXPECT_GE(ticksToEnd, EXPLOSION_TICKS - 3);
    EXPECT_LE(ticksToEnd, EXPLOSION_TICKS + 2);
    EXPECT_EQ(monster->generation(), generation + 1) << "destroyed once";
    // A late second destruction would show here as generation + 2. Reading the enemy after its end
    // relies on it going back to a pool, as the pool test shows for the bat.
    ticks(5);
    EXPECT_EQ(monster->generation(), generation + 1);
    game->clear();
  }
}

// The round with a living spike is the control: it proves that the camera's move does take a spike
// off the stage, so staying there in the other round is due to the death.
TEST_F(Enemies, AnEnemyKilledAsTheCameraMovesAwayKeepsExplodingOnScreenUntilItIsDestroyed) {
  for (const bool killed : {false, true}) {
    SCOPED_TRACE(killed ? "killed" : "alive");
    Room first{0, 0, floorRows(), object("Hero", 100, 391) + object("Spike", 400, 385), true};
    Room second{1, 0, floorRows(), "", false};
    open(level({first, second}, 2));
    Spike* spike = find<Spike>();
    ticks(2);
    ASSERT_TRUE(spike->onTheStage());
    if (killed) spike->dead();
    // A cell is 70 px wide and a room 700, so x 1200 lies 500 px inside the second room.
    hero()->setPosition(1200, 391);
    int shown = 0;
    // Three ticks short of the explosion's 30, so the spike is still dying on the last one and
    // every tick must count it as shown.
    for (int i = 0; i < EXPLOSION_TICKS - 3; ++i) {
      ticks(1);
      if (spike->onTheStage()) ++shown;
    }
    if (killed) {
      EXPECT_EQ(shown, EXPLOSION_TICKS - 3) << "hot: never streamed out";
      // The few ticks left of the explosion fit into this limit of 10.
      EXPECT_GT(ticksUntil([&] { return spike->isDestroyed(); }, 10), 0);
    } else {
      EXPECT_FALSE(spike->onTheStage()) << "the camera has left the room";
    }
    game->clear();
  }
}

TEST_F(Enemies, EyesRestOnTheirFirstFrameAndBlinkForwardAndBackEveryFiftyFiveTicksInTheDeterministicMode) {
  // Makes the wait between blinks repeatable. It is set before the room opens, so the first wait
  // already follows it.
  tavik::TK_Math::pseudoRandom = true;
  for (const char* className : {"Bat", "Spike", "SpikeBall", "Spider", "SpiderOnWeb"}) {
    SCOPED_TRACE(className);
    open(room(object("Hero", 60, 391) + object(className, 400, 300, {{"lockMoving", "boolean", "1"}})));
    Monster* monster = find<Monster>();
    ASSERT_NE(monster, nullptr);
    ASSERT_NE(monster->eyes(), nullptr);
    std::vector<std::uint32_t> frames;
    // 80 samples cover the longest accepted rest and the 19 frames compared after it: 57 + 19 =
    // 76.
    for (int i = 0; i < 80; ++i) {
      ticks(1);
      frames.push_back(monster->eyes()->currentFrame());
    }
    const auto blinkStart = std::find_if(frames.begin(), frames.end(), [](std::uint32_t f) { return f > 1; });
    ASSERT_NE(blinkStart, frames.end());
    // The index of the first frame above 1 equals the number of ticks spent at rest.
    const int rest = static_cast<int>(blinkStart - frames.begin());
    EXPECT_GE(rest, 55);
    EXPECT_LE(rest, 57);
    // Forward to the last frame, back to frame 1, a frame a tick (the wait ends in the tweener's
    // step, and the clips step once more in that tick: frame 2 shows on the way back).
    std::vector<std::uint32_t> blink(blinkStart, blinkStart + 19);
    // Eight frames forward from 3 to 10, nine back from 9 to 1, and two more at rest make the 19
    // samples.
    const std::vector<std::uint32_t> expected = {3, 4, 5, 6, 7, 8, 9, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 1, 1};
    EXPECT_EQ(blink, expected);
    game->clear();
  }
}

// Death must not freeze the eyes half closed, and it must also stop the next wait from starting a
// blink.
TEST_F(Enemies, AnEnemyKilledMidBlinkFinishesTheBlinkAndNeverBlinksAgain) {
  tavik::TK_Math::pseudoRandom = true;
  open(room(object("Hero", 60, 391) + object("Spike", 400, 385)));
  Spike* spike = find<Spike>();
  // The first time frame 5 shows is on the way forward, so the blink is caught in its first half.
  ASSERT_GT(ticksUntil([&] { return spike->eyes()->currentFrame() == 5; }), 0);
  spike->dead();
  spike->explosion()->stop();  // the spike stays dying: the eyes can be watched for longer than a blink's wait
  // From frame 5 there are 5 steps up to 10 and 9 back to 1, 14 in all, so 20 ticks are enough.
  ASSERT_GT(ticksUntil([&] { return spike->eyes()->currentFrame() == 1; }, 20), 0);
  // Longer than the rest of 55 to 57 ticks, so a second blink would fall inside the loop.
  for (int i = 0; i < 80; ++i) {
    ticks(1);
    ASSERT_EQ(spike->eyes()->currentFrame(), 1u) << "tick " << i;
  }
}

TEST_F(Enemies, AnEnemyFromThePoolStartsAliveUnhornedAndWithoutExplosion) {
  // The first bat gets horns and is then killed, so it goes to the pool with its state changed in
  // the ways checked below.
  open(room(object("Hero", 60, 391) + object("Bat", 400, 300, {{"hasHorns", "boolean", "1"}})));
  Bat* bat = find<Bat>();
  bat->dead();
  ASSERT_GT(ticksUntil([&] { return bat->isDestroyed(); }), 0);
  game->clear();
  // The second bat does not mention hasHorns, so a horn left over from the first life would show.
  open(room(object("Hero", 60, 391) + object("Bat", 400, 300)));
  Bat* again = find<Bat>();
  // Without the same pointer the checks below would look at a fresh object and say nothing about
  // reuse.
  ASSERT_EQ(again, bat) << "the pool hands the bat back";
  EXPECT_FALSE(again->isDead);
  EXPECT_FALSE(again->hasHorns());
  // Frame 1 is the hornless picture; a horned bat shows frame 2.
  EXPECT_EQ(again->monsterBody->currentFrame(), 1u);
  EXPECT_EQ(explosions(*again), 0);
  EXPECT_TRUE(again->body->inSpace());
}

// ---- spike ----

TEST_F(Enemies, ASpikeIsHornedFixedInFrontAndTurnsItsBodyWithItsRotation) {
  std::string upsideDown = object("Spike", 500, 35);
  // Replaces the three characters that close the element's first tag, which puts a rotation
  // attribute in front of the closing.
  upsideDown.replace(upsideDown.find("\"/>"), 3, "\" rotation=\"180\"/>");
  open(room(object("Hero", 60, 391) + object("Spike", 300, 385) + upsideDown));
  // The list is sorted by x, so index 0 is the upright spike at 300 and index 1 the turned one at
  // 500.
  std::vector<Spike*> spikes = all<Spike>();
  ASSERT_EQ(spikes.size(), 2u);
  for (Spike* spike : spikes) {
    EXPECT_TRUE(spike->hasHorns());
    EXPECT_EQ(spike->sortingPriority, 5u);
    EXPECT_EQ(spike->body->type(), physics::BodyType::Static);
    EXPECT_EQ(script::bodyType(*spike->body), "enemy");
    EXPECT_NE(spike->eyes(), nullptr) << "the eyes are the clip's MonsterEaves bone";
  }
  const physics::Vec2 tip = spikes[0]->body->localToWorld({0, -32});
  EXPECT_NEAR(tip.x, 300, 1e-9);
  EXPECT_NEAR(tip.y, 385 - 32, 1e-9);
  EXPECT_DOUBLE_EQ(spikes[1]->rotation(), 180);
  // Half a turn takes the local point (0, -32) to (0, 32), so the tip lies at 35 + 32 = 67. The
  // tolerance absorbs the rounding of the rotation.
  const physics::Vec2 hangingTip = spikes[1]->body->localToWorld({0, -32});
  EXPECT_NEAR(hangingTip.x, 500, 1e-9);
  EXPECT_NEAR(hangingTip.y, 35 + 32, 1e-9) << "the tip points down";
}

// ---- spike ball ----

TEST_F(Enemies, ASleepingSpikeBallWakesWhenTheHeroPassesBelowDropsAndChasesOnceItsFaceIsUpright) {
  open(room(object("Hero", 100, 391) + object("SpikeBall", 400, 150, {{"isSleeping", "boolean", "1"}})));
  SpikeBall* ball = find<SpikeBall>();
  ASSERT_NE(ball, nullptr);
  EXPECT_TRUE(ball->isSleeping());
  EXPECT_FALSE(ball->body->allowMovement()) << "it hangs frozen";
  // The face hangs upside down in sleep, and waking turns it back to 0.
  EXPECT_DOUBLE_EQ(ball->face->rotation(), 180);
  EXPECT_EQ(ball->eyes()->currentFrame(), SpikeBall::SLEEPING_EYES_FRAME);
  ticks(20);
  EXPECT_DOUBLE_EQ(ball->y(), 150) << "asleep it does not fall";
  hold(RIGHT);
  // Waking has two stages: wakeUpProgress is set at once, while isSleeping stays true until the
  // face has turned upright.
  ASSERT_GT(ticksUntil([&] { return ball->wakeUpProgress; }), 0);
  EXPECT_LE(std::abs(Hero::posX - 400), SpikeBall::RADIUS);
  EXPECT_DOUBLE_EQ(ball->body->velocity().y, SpikeBall::WAKE_SPEED);
  EXPECT_TRUE(ball->body->allowMovement());
  release(RIGHT);
  // The hero turns back to the left so that the chase, once it starts, has a clear direction: a
  // negative x speed.
  hold(LEFT);
  // Half a turn in 28 to 31 ticks is roughly 6 degrees a tick.
  const int woken = ticksUntil([&] { return !ball->isSleeping(); });
  EXPECT_GE(woken, 28);
  EXPECT_LE(woken, 31);
  EXPECT_NEAR(ball->face->rotation(), 0, 1e-9);
  EXPECT_TRUE(ball->awaked);
  ticks(60);
  EXPECT_LT(ball->body->velocity().x, -50) << "it rolls after the hero";
  // The face is carried round by the rolling ball, so it has to turn by the opposite angle to look
  // upright.
  EXPECT_NEAR(ball->face->rotation(), -ball->rotation(), 1e-6) << "its face stays upright";
}

TEST_F(Enemies, TheHeroTouchingASpikeBallWakesItReleasesItsLockHurtsAndKnocksItAway) {
  open(room(object("Hero", 100, 391) +
            object("SpikeBall", 300, 386, {{"lockMoving", "boolean", "1"}, {"isSleeping", "boolean", "1"}})));
  SpikeBall* ball = find<SpikeBall>();
  ticks(30);
  EXPECT_DOUBLE_EQ(ball->x(), 300) << "locked, it waits";
  hold(RIGHT);
  ASSERT_GT(ticksUntil([&] { return hero()->isHurt; }), 0);
  EXPECT_TRUE(ball->wakeUpProgress) << "the rules wake a sleeping ball";
  EXPECT_FALSE(ball->lockMoving);
  // Remembers that the ball was placed locked, which lets a respawn restore the lock.
  EXPECT_TRUE(ball->hasBeenLocked);
  EXPECT_DOUBLE_EQ(ball->body->velocity().x, SpikeBall::PUSH_SPEED) << "away from the hero on its left";
  EXPECT_DOUBLE_EQ(ball->body->angularVelocity(), SpikeBall::PUSH_SPIN);
  EXPECT_DOUBLE_EQ(game->healthAmount, 2.5);
}

TEST_F(Enemies, ASpikeBallNoticesTheHeroOnlyAtItsHeightAndWithHotAwakeChasesItAnywhereAfter) {
  struct Case {
    bool hotAwake;
    bool chasesAfterTheJump;
  };
  for (const Case c : {Case{true, true}, Case{false, false}}) {
    SCOPED_TRACE(c.hotAwake);
    // A ledge at the top-left, the ball below on the floor.
    open(room(object("Hero", 600, 391) +
                  object("SpikeBall", 200, 386, {{"useHotAwake", "boolean", c.hotAwake ? "1" : "0"}}),
              {"*", "*", "*", "Cba Cba Cba *", "*", "*", "Cba Cba Cba Cba Cba Cba Cba Cba Cba Cba"}));
    SpikeBall* ball = find<SpikeBall>();
    ticks(30);
    EXPECT_GT(std::abs(ball->body->velocity().x), 100) << "the hero is at its height";
    // The hero lifted onto the ledge: more than 34 px above the ball.
    hero()->setPosition(100, 181);
    // The ledge's top is at 3 x 70 = 210, and a resting centre is 29 px higher, at 181. Without
    // speed the hero stays there.
    hero()->body->setVelocity({0, 0});
    ticks(40);
    const double vx = ball->body->velocity().x;
    if (c.chasesAfterTheJump) {
      // The hero has gone from the ball's right to its left, so a ball that still chases him must
      // have reversed.
      EXPECT_LT(vx, -100);
    } else {
      // An idle ball has no drive and needs time to lose its roll, so its speed is read again
      // after 120 more ticks.
      ticks(120);
      EXPECT_NEAR(ball->body->velocity().x, 0, 30) << "idle, it rolls out";
    }
    game->clear();
  }
}

TEST_F(Enemies, WithAReactionDelayTheSpikeBallKeepsItsWayThatManyTicksAfterTheHeroCrosses) {
  open(room(object("Hero", 600, 391) + object("SpikeBall", 300, 386, {{"reactionDelay", "number", "20"}})));
  SpikeBall* ball = find<SpikeBall>();
  // The ball must be clearly rolling right first, or there would be no old way for it to keep.
  ASSERT_GT(ticksUntil([&] { return ball->body->velocity().x > 50; }), 0);
  hero()->setPosition(100, 391);
  int kept = 0;
  // The count ends when side turns true, meaning the hero is on the left, or when the ball stops
  // rolling right. The bound of 40 keeps the loop finite.
  while (kept < 40 && ball->body->velocity().x > 0 && !ball->side) {
    ticks(1);
    ++kept;
  }
  EXPECT_GE(kept, 20);
  EXPECT_LE(kept, 22);
}

TEST_F(Enemies, TheGameRespawnsOnlyLiveBallsMarkedForItAtTheirStartAwakeAndStill) {
  open(room(object("Hero", 100, 391) +
            object("SpikeBall", 300, 150, {{"isSleeping", "boolean", "1"}, {"useRespawn", "boolean", "1"}}) +
            object("SpikeBall", 450, 150, {{"useRespawn", "boolean", "1"}}) + object("SpikeBall", 600, 150)));
  // Sorted by x, so the order is the one of the placements at 300, 450 and 600.
  std::vector<SpikeBall*> balls = all<SpikeBall>();
  ASSERT_EQ(balls.size(), 3u);
  SpikeBall *sleeper = balls[0], *marked = balls[1], *unmarked = balls[2];
  // Time for the two waking balls to drop from their start. The sleeper hangs on, as the hero at x
  // 100 is 200 px to its side.
  ticks(60);
  marked->dead();
  ticks(2);
  // Copied right before the respawn; no tick runs until the comparisons, so exact equality holds
  // for the balls it leaves alone.
  const physics::Vec2 deadAt{marked->x(), marked->y()};
  const double unmarkedY = unmarked->y();
  game->respawn();
  EXPECT_DOUBLE_EQ(sleeper->x(), 300);
  EXPECT_DOUBLE_EQ(sleeper->y(), 150);
  EXPECT_FALSE(sleeper->isSleeping()) << "a ball that was asleep comes back awake";
  EXPECT_TRUE(sleeper->body->allowMovement()) << "free to fall";
  EXPECT_DOUBLE_EQ(sleeper->face->rotation(), 0);
  EXPECT_FALSE(sleeper->enableHotUpdate());
  EXPECT_EQ(marked->x(), deadAt.x) << "a dying ball stays where it died";
  EXPECT_EQ(marked->y(), deadAt.y);
  EXPECT_EQ(unmarked->y(), unmarkedY);
  ticks(20);
  EXPECT_GT(sleeper->y(), 160) << "it falls";
  ASSERT_GT(ticksUntil([&] { return marked->isDestroyed(); }), 0);
  game->respawn();  // the destroyed ball has left the game's list
  EXPECT_TRUE(marked->isDestroyed());
}

TEST_F(Enemies, ARespawnLocksAgainABallThatATouchReleased) {
  open(room(object("Hero", 100, 391) + object("SpikeBall", 300, 386,
                                             {{"lockMoving", "boolean", "1"}, {"useRespawn", "boolean", "1"}})));
  SpikeBall* ball = find<SpikeBall>();
  hold(RIGHT);
  // The touch has released the lock and pushed the ball, so the respawn has both a lock to restore
  // and a speed to cancel.
  ASSERT_GT(ticksUntil([&] { return ball->hasBeenLocked; }), 0);
  release(RIGHT);
  game->respawn();
  EXPECT_TRUE(ball->lockMoving);
  EXPECT_FALSE(ball->hasBeenLocked);
  EXPECT_DOUBLE_EQ(ball->body->velocity().x, 0);
}

TEST_F(Enemies, WithHotUpdateASpikeBallIsHotWhileTheHeroIsNearerThanFourHundredPixels) {
  // The distances are 650 - 100 = 550, then about 250, then about 550 again, well on either side
  // of the limit of 400.
  open(room(object("Hero", 100, 391) + object("SpikeBall", 650, 386, {{"useHotUpdate", "boolean", "1"},
                                                                      {"lockMoving", "boolean", "0"}})));
  SpikeBall* ball = find<SpikeBall>();
  ticks(2);
  EXPECT_FALSE(ball->enableHotUpdate()) << "550 px away";
  hero()->setPosition(400, 391);
  ticks(2);
  EXPECT_TRUE(ball->enableHotUpdate());
  // The flag alone is not enough: the ball has to move to the game's list of hot objects as well.
  EXPECT_EQ(ball->objectList, &game->hotObjects);
  hero()->setPosition(100, 391);
  // Stopped, so that its roll toward the hero does not carry on while the distance is checked.
  ball->body->setVelocity({0, 0});
  ticks(2);
  EXPECT_FALSE(ball->enableHotUpdate());
}

// Leaving the hot range moves the ball between update lists in the middle of a tick, where it
// could be updated by both. The reaction delay serves as a counter of updates.
TEST_F(Enemies, ASpikeBallThatStopsBeingHotIsUpdatedOnceInThatTick) {
  open(room(object("Hero", 500, 391) + object("SpikeBall", 600, 386, {{"useHotUpdate", "boolean", "1"},
                                                                      {"reactionDelay", "number", "50"}})));
  SpikeBall* ball = find<SpikeBall>();
  ASSERT_GT(ticksUntil([&] { return ball->enableHotUpdate() && ball->body->velocity().x < -10; }), 0);
  ASSERT_TRUE(ball->side) << "steering toward the hero on its left";
  hero()->setPosition(ball->x() + 450, 391);  // over to its right, out of the hot range
  // The static position is set along with the hero's own, so both already agree when the next tick
  // begins.
  Hero::posX = runtime::toInt32(ball->x() + 450);
  ticks(1);
  // The hero's change of side starts the count, and two updates would give 2. The reaction delay
  // of 50 is far off, so the count is not reset by a turn.
  EXPECT_EQ(ball->delay, 1) << "one update counted the reaction delay";
  EXPECT_FALSE(ball->enableHotUpdate());
}

TEST_F(Enemies, ADyingSpikeBallShrinksAwayInsideAnUprightExplosion) {
  open(room(object("Hero", 60, 391) + object("SpikeBall", 400, 386)));
  SpikeBall* ball = find<SpikeBall>();
  ticks(5);
  ball->setRotation(90);
  ball->dead();
  ASSERT_NE(ball->explosion(), nullptr);
  // The explosion is a child of the ball and turns with it: 90 + -90 = 0 leaves it upright.
  EXPECT_DOUBLE_EQ(ball->explosion()->rotation(), -90);
  ticks(2);
  EXPECT_DOUBLE_EQ(ball->bodyView->scaleX(), 1);
  // Eleven ticks after the death the body and face are already detached, while the explosion, with
  // its 30 ticks, still keeps the ball alive.
  ticks(9);
  EXPECT_EQ(ball->bodyView->parent(), nullptr);
  EXPECT_EQ(ball->face->parent(), nullptr);
  EXPECT_FALSE(ball->isDestroyed());
}

// ---- bat ----

struct PatrolCase {
  const char* name;
  std::vector<Var> variables;
  bool flipped;
  double firstDirection;  // sign of the first patrol speed
  // Chooses the velocity component to compare, so it has to agree with the verticalMode variable
  // of the row.
  bool vertical;
};

TEST_F(Enemies, ABatStartsTowardTheEdgeItsFlipOrInvertDirectionGives) {
  const std::vector<PatrolCase> cases = {
      {"horizontal", {}, false, 1, false},
      {"horizontal, flipped", {}, true, -1, false},
      {"horizontal, invertDirection is not read", {{"invertDirection", "boolean", "1"}}, false, 1, false},
      {"vertical", {{"verticalMode", "boolean", "1"}}, false, 1, true},
      {"vertical, inverted", {{"verticalMode", "boolean", "1"}, {"invertDirection", "boolean", "1"}}, false, -1, true},
  };
  for (const PatrolCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bat = object("Bat", 350, 250, c.variables);
    // The flip is an element of its own, put in front of the position, not one of the variables.
    if (c.flipped) bat.insert(bat.find("<position"), "<flip horisontal=\"1\" vertical=\"0\"/>");
    open(room(object("Hero", 60, 391) + bat));
    Bat* b = find<Bat>();
    ASSERT_NE(b, nullptr);
    ticks(10);
    const double along = c.vertical ? b->body->velocity().y : b->body->velocity().x;
    // The sign gives the direction and 100 the cruise speed, so a flipped bat must show exactly
    // -100.
    EXPECT_DOUBLE_EQ(along, c.firstDirection * 100);
    if (c.vertical) {
      // A horizontal bat swings on its other axis, so only the vertical one can be held to 0 here.
      EXPECT_DOUBLE_EQ(b->body->velocity().x, 0) << "no bob";
    }
    game->clear();
  }
}

TEST_F(Enemies, ABatTurnsAtItsEdgesEvenWithAnEdgeDelayOrFlyingSpeedBelowOne) {
  struct Case {
    const char* name;
    std::vector<Var> variables;
    double turnsBefore;  // the bat's x when it turns is below this
  };
  // Edges are given as distances from the start: with the bat at 350, a right edge of 40 means x
  // 390, which leaves it 10 px to turn before 400.
  const Var left{"leftEdge", "number", "40"}, right{"rightEdge", "number", "40"};
  const std::vector<Case> cases = {
      {"edgeDelay 10", {left, right}, 400},
      {"edgeDelay 0", {left, right, {"edgeDelay", "number", "0"}}, 400},
      {"edgeDelay -5", {left, right, {"edgeDelay", "number", "-5"}}, 400},
      {"flyingSpeed 0", {left, {"rightEdge", "number", "35"}, {"flyingSpeed", "number", "0"}}, 390},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    open(room(object("Hero", 60, 391) + object("Bat", 350, 250, c.variables)));
    Bat* bat = find<Bat>();
    // The limit is wide because the row with flyingSpeed 0 may take long to arrive; flipH marks
    // the turn to the left.
    ASSERT_GT(ticksUntil([&] { return bat->flipH(); }, 900), 0) << "it turns at its right edge";
    EXPECT_LT(bat->x(), c.turnsBefore);
    const double turnedAt = bat->x();
    ticks(60);
    EXPECT_LT(bat->x(), turnedAt) << "and flies back";
    game->clear();
  }
}

TEST_F(Enemies, ABatSlowsNearTheEdgeHoversThereForItsDelayAndSpeedsUpAgainAfterTheTurn) {
  open(room(object("Hero", 60, 391) +
            object("Bat", 300, 250, {{"leftEdge", "number", "0"}, {"rightEdge", "number", "100"}})));
  Bat* bat = find<Bat>();
  // The placement's 0 and 100 are added to the start at 300, giving 300 and 400.
  EXPECT_EQ(bat->leftEdge(), 300) << "edges are absolute from the creation on";
  EXPECT_EQ(bat->rightEdge(), 400);
  ASSERT_GT(ticksUntil([&] { return bat->delay > 0; }), 0);
  EXPECT_GE(bat->x(), 400);
  EXPECT_LT(bat->currentFlyingSpeed, 40) << "slowed near the edge";
  // Kept for exact comparison: during the wait the speed is held, neither slowed further nor
  // reversed.
  const double drift = bat->body->velocity().x;
  EXPECT_GT(drift, 0) << "it drifts on while it waits";
  // Nine ticks without a turn and a tenth that turns make up the delay.
  for (int i = 0; i < 9; ++i) {
    ticks(1);
    EXPECT_FALSE(bat->flipH()) << "tick " << i;
    EXPECT_DOUBLE_EQ(bat->body->velocity().x, drift);
  }
  ticks(1);
  EXPECT_TRUE(bat->flipH()) << "turned on the last update of the delay";
  // The flip comes first and the speed follows on the next tick, so the direction is checked one
  // tick later.
  ticks(1);
  EXPECT_LT(bat->body->velocity().x, 0);
  ticks(20);
  EXPECT_GT(bat->currentFlyingSpeed, 80) << "back toward its cruise speed";
}

TEST_F(Enemies, AHorizontalBatBobsThirtyFivePixelsASecondEachWayAlsoWhenItDoesNotFly) {
  open(room(object("Hero", 60, 391) + object("Bat", 350, 250, {{"enableFlying", "boolean", "0"}})));
  Bat* bat = find<Bat>();
  double lowest = 0, highest = 0;
  // 72 ticks hold a whole swing up and down, which is why both extremes are seen and the bat ends
  // near its starting height.
  for (int i = 0; i < 72; ++i) {
    ticks(1);
    lowest = std::min(lowest, bat->body->velocity().y);
    highest = std::max(highest, bat->body->velocity().y);
    ASSERT_DOUBLE_EQ(bat->body->velocity().x, 0);
  }
  // The upward peak gets a slack of 1, while the downward one must be met exactly.
  EXPECT_NEAR(lowest, -Bat::MAX_Y_VELOCITY, 1);
  EXPECT_NEAR(highest, Bat::MAX_Y_VELOCITY, 1e-9);
  EXPECT_NEAR(bat->x(), 350, 1e-9);
  EXPECT_NEAR(bat->y(), 250, 1.5) << "a whole swing comes back";
}

TEST_F(Enemies, ADyingBatRunsItsWingsToFrameElevenThenItsPictureGoes) {
  open(room(object("Hero", 60, 391) + object("Bat", 350, 250, {{"hasHorns", "boolean", "1"}})));
  Bat* bat = find<Bat>();
  EXPECT_EQ(bat->monsterBody->currentFrame(), 2u) << "horned picture";
  ticks(3);
  bat->dead();
  // After seven ticks the picture is still there, and the eighth removes it, which pins the moment
  // to a single tick.
  ticks(7);
  ASSERT_NE(bat->container, nullptr);
  ticks(1);
  EXPECT_EQ(bat->container, nullptr);
  EXPECT_EQ(bat->wingsFrame(), Bat::DEAD_WINGS_FRAME);
  EXPECT_EQ(explosions(*bat), 1);
  // Only 8 of the explosion's 30 ticks have passed, so the bat outlives its own picture.
  EXPECT_FALSE(bat->isDestroyed());
}

}  // namespace
}  // namespace flow
