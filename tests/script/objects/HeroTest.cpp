/*
 * Checks the hero's movement, contacts, hurt, death and respawn in a small room stepped tick by
 * tick. A test opens the room, lets the hero settle or fall for a few ticks, then sets keys on the
 * game, or fields and speeds on the hero, and reads the result from bodies, timers and views.
 * Rules that hang on exact geometry are checked by calling the hero's method directly, with no
 * tick in between that could overwrite the prepared state. Where a loop opens a room per case it
 * also clears it at the end, and the hero has to be fetched again after each open.
 */
#include "script/objects/characters/Hero.h"

#include <algorithm>
#include <cmath>

#include "script/objects/ObjectsFixture.h"
#include "script/objects/gear/Box.h"
#include "script/objects/gear/CheckPoint.h"
#include "tavik/platform/map/TK_Tile.h"

namespace objects_test {
namespace {

class HeroTest : public ObjectsTest {
 protected:
  // The hero standing on the floor at x (its centre 29 px above the floor top at 420).
  void openWithHero(double x = 350, double y = 391, const std::vector<Placed>& more = {},
                    const std::vector<std::string>& rows = {}) {
    std::vector<Placed> objects{{"Hero", x, y}};
    objects.insert(objects.end(), more.begin(), more.end());
    open(objects, rows);
  }
  physics::Vec2 velocity() const { return hero()->body->velocity(); }
  void setVelocity(double vx, double vy) { hero()->body->setVelocity({vx, vy}); }
};

// Twenty ticks let the contact settle; the solver may leave the ball slightly off 391, hence the
// tolerance of 1.5 px.
TEST_F(HeroTest, StandsOnTheFloorAsAHotBallWithTwoBodies) {
  openWithHero();
  ticks(20);
  Hero* h = hero();
  ASSERT_NE(h, nullptr);
  EXPECT_TRUE(h->enableHotUpdate());
  EXPECT_TRUE(h->body->inSpace());
  EXPECT_TRUE(h->sensor->inSpace());
  EXPECT_TRUE(h->body->continuousCollision());
  EXPECT_DOUBLE_EQ(h->body->mass(), 6);
  EXPECT_TRUE(h->onTheGround);
  EXPECT_NEAR(h->body->position().y, 391, 1.5);
  EXPECT_EQ(Hero::posX, 350);
  EXPECT_EQ(script::bodyType(*h->body), "hero");
  EXPECT_DOUBLE_EQ(h->sensor->position().x, h->x());
}

TEST_F(HeroTest, AJumpFromTheFloorRisesAboutOneHundredAndSixtyPixels) {
  openWithHero();
  ticks(10);
  const double floorY = hero()->body->position().y;
  game->up = true;
  ticks(1);
  game->up = false;
  // One tick of up is enough to jump. The timer standing one below its maximum after that tick is
  // the sign by which the later tests tell that a jump took place.
  EXPECT_DOUBLE_EQ(hero()->jumpTimer, Hero::MAX_JUMP_TIMER - 1);
  // y grows downward, so the highest point is the smallest y.
  double top = floorY;
  for (int i = 0; i < 60; ++i) {
    ticks(1);
    top = std::min(top, hero()->body->position().y);
  }
  // v² / 2g = 550² / 1960 = 154 px, and half a step's travel more in the stepped integration:
  // enough to clear a ledge two cells (140 px) high, not three.
  EXPECT_GT(floorY - top, 155);
  // The window lies just above the 154 px of the plain formula, so a change of jump speed, gravity
  // or integration order shows here.
  EXPECT_LT(floorY - top, 165);
}

// A point on the hero's rim at `degrees` by the game's convention (0 straight down, +90 right).
physics::Vec2 rimPoint(const Hero& h, double degrees) {
  // Both offsets are added because y grows downward: 0 degrees gives (0, +29), 90 gives (+29, 0),
  // and 50 gives about (+22.2, +18.6). The centre is read from the body at the time of the call,
  // so place the hero first.
  const double r = degrees * M_PI / 180;
  physics::Vec2 c = h.body->position();
  return {c.x + 29 * std::sin(r), c.y + 29 * std::cos(r)};
}

struct JumpCase {
  const char* name;
  std::function<void(Hero&)> before;  // just before the tick in which up is held
  bool jumps;
};

// Each case starts from a hero at rest on the floor and changes one condition. Upward speed is
// negative, so -530 lies beyond the limit of 520 and -510 within it.
TEST_F(HeroTest, JumpsOnlyWithinTheRulesOfGroundTimerJumpTimerAndRisingSpeed) {
  const std::vector<JumpCase> cases = {
      {"on the ground", [](Hero&) {}, true},
      {"jump timer still running", [](Hero& h) { h.jumpTimer = 5; }, false},
      {"rising faster than 520 px/s",
       [](Hero& h) {
         h.body->setVelocity({0, -530});
       },
       false},
      {"rising at 510 px/s",
       [](Hero& h) {
         h.body->setVelocity({0, -510});
       },
       true},
  };
  for (const JumpCase& c : cases) {
    SCOPED_TRACE(c.name);
    openWithHero();
    ticks(10);
    c.before(*hero());
    game->up = true;
    ticks(1);
    game->up = false;
    EXPECT_EQ(hero()->jumpTimer == Hero::MAX_JUMP_TIMER - 1, c.jumps);
    // The next case opens its own room, so no timer or speed carries over.
    game->clear();
  }
}

// Dropped from y 60, the hero stays clear of the floor for the few ticks used. Up is pressed in
// the last tick only: for 6, five ticks pass without it and the sixth is refused, with the ground
// timer at 6, unless the anti-stuck mode is on.
TEST_F(HeroTest, AJumpIsAllowedUpToTheFifthTickInTheAirOrInAntiStuckMode) {
  struct Case {
    int tickInAir;
    bool antiStuck;
    bool jumps;
  };
  for (const Case& c : std::vector<Case>{{1, false, true}, {5, false, true}, {6, false, false}, {6, true, true}}) {
    SCOPED_TRACE(c.tickInAir);
    openWithHero(350, 60);
    ticks(c.tickInAir - 1);
    EXPECT_FALSE(hero()->onTheGround);
    if (c.antiStuck) hero()->antiStuckMode = true;
    game->up = true;
    ticks(1);
    game->up = false;
    EXPECT_EQ(hero()->groundTimer, c.tickInAir);
    EXPECT_EQ(hero()->jumpTimer == Hero::MAX_JUMP_TIMER - 1, c.jumps);
    game->clear();
  }
}

TEST_F(HeroTest, AWallOnTheRightStopsAccelerationThatWayButNotToTheLeft) {
  // 601 plus the radius of 29 is exactly 630.
  openWithHero(601);  // touching the wall column, which starts at x 630
  ticks(10);
  Hero& h = *hero();
  // Facing left at first, so that a blocked press to the right would be noticed if it turned the
  // hero.
  h.setFlipH(true);
  game->right = true;
  ticks(5);
  EXPECT_TRUE(h.wallRight);
  EXPECT_FALSE(h.wallLeft);
  EXPECT_NEAR(h.body->velocity().x, 0, 1);
  EXPECT_TRUE(h.flipH());  // facing unchanged
  game->left = true;       // both held: right is blocked, so left wins
  ticks(1);
  // One tick is enough to tell: a move from rest on the ground adds 34 px/s, well past the 20
  // asked for here.
  EXPECT_LT(h.body->velocity().x, -20);
  EXPECT_TRUE(h.flipH());
  EXPECT_FALSE(h.wallLeft);
}

TEST_F(HeroTest, AccelerationTowardTheTargetSpeedOfGroundAirLeverAndPush) {
  struct Case {
    const char* name;
    bool inAir;
    double vx;
    bool lever;
    bool pushing;
    double expected;  // vx after one move holding right
  };
  // The air and lever numbers fit a step of one tenth of the gap to the target: 100 + (180 - 100)
  // / 10 = 108 and 0 + 250 / 10 = 25. Pushing multiplies the ground step by 0.8, 34 * 0.8 = 27.2,
  // but leaves the lever step alone. Air speed is cut to 250 in both directions, even against the
  // steering.
  const std::vector<Case> cases = {
      {"ground from rest", false, 0, false, false, 34},
      {"ground pushing a box", false, 0, false, true, 27.2},
      {"lever from rest", false, 0, true, false, 25},
      {"lever while pushing: no push factor", false, 0, true, true, 25},
      {"lever above 250 keeps its speed", false, 300, true, false, 300},
      {"air at 100 toward 180", true, 100, false, false, 108},
      {"air at 200 unchanged", true, 200, false, false, 200},
      {"air at 300 capped", true, 300, false, false, 250},
      {"air at -300 capped when steering right", true, -300, false, false, -250},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The box stands 200 px to the left, out of touch; it is there only so that pushedObject can
    // point to a real box.
    openWithHero(350, c.inAir ? 100 : 391, {{"Box", 150, 386}});
    ticks(c.inAir ? 1 : 10);
    Hero& h = *hero();
    // Only the horizontal speed is replaced; the vertical one stays as the settling or falling
    // left it.
    h.body->setVelocity({c.vx, h.body->velocity().y});
    // The lever flag is cleared by every move, so setting it before the tick from outside would be
    // fragile; the hook sets both conditions inside the tick.
    game->onInput = [&] {
      h.onTheLever = c.lever;
      h.pushedObject = c.pushing ? find<script::Box>() : nullptr;
    };
    double moved = 0;
    // Read inside the tick, because by the time ticks(1) returns the rest of the tick may have
    // changed the speed.
    game->afterInput = [&] { moved = h.body->velocity().x; };
    game->right = true;
    ticks(1);
    // The hooks hold references to locals of this pass, so they must be gone before the pass ends
    // and before another tick runs.
    game->onInput = game->afterInput = nullptr;
    game->right = false;
    EXPECT_NEAR(moved, c.expected, 1e-9);
    EXPECT_FALSE(h.onTheLever);  // cleared at the end of every move
    game->clear();
  }
}

TEST_F(HeroTest, FrictionsVanishInTheAirAndComeBackAtTheFirstGroundContact) {
  // The hero starts 91 px above its resting height of 391: two ticks in it is still falling, and
  // 40 more are enough to land.
  openWithHero(350, 300);
  ticks(2);
  Hero& h = *hero();
  EXPECT_TRUE(h.lockFriction);
  EXPECT_DOUBLE_EQ(h.material->rollingFriction(), 0);
  EXPECT_DOUBLE_EQ(h.material->dynamicFriction(), 0);
  EXPECT_DOUBLE_EQ(h.material->staticFriction(), 1);
  ticks(40);
  EXPECT_TRUE(h.onTheGround);
  EXPECT_DOUBLE_EQ(h.material->rollingFriction(), 3);
  EXPECT_DOUBLE_EQ(h.material->dynamicFriction(), 1);
}

TEST_F(HeroTest, LandingAfterFifteenTicksInTheAirSquashesTheBallOnce) {
  for (int airTicks : {14, 15}) {
    SCOPED_TRACE(airTicks);
    openWithHero();
    ticks(10);
    // The hero is already on the floor; writing the timer by hand makes the next ground contact
    // look like a landing after that many ticks. 14 leaves the ball round, 15 squashes it.
    hero()->groundTimer = airTicks;
    ticks(3);
    const double squash = hero()->container->scaleY();
    EXPECT_EQ(squash < 1, airTicks >= 15);
    // By now the squash has run out, and the scale must be exactly 1 again, with no remainder to
    // add up over many landings.
    ticks(20);
    EXPECT_DOUBLE_EQ(hero()->container->scaleY(), 1);
    game->clear();
  }
}

TEST_F(HeroTest, StandingStillForElevenUpdatesEntersTheAntiStuckMode) {
  openWithHero();
  ticks(30);
  Hero& h = *hero();
  EXPECT_TRUE(h.antiStuckMode);
  // A shift of 5 px counts as movement: the next tick leaves the mode and zeroes its timer. Ten
  // still ticks are then not enough, and the eleventh enters the mode again.
  h.setPosition(h.x() + 5, h.y());
  ticks(1);
  EXPECT_FALSE(h.antiStuckMode);
  EXPECT_EQ(h.antiStuckTimer, 0);
  ticks(10);
  EXPECT_FALSE(h.antiStuckMode);
  ticks(1);
  EXPECT_TRUE(h.antiStuckMode);
}

TEST_F(HeroTest, UphillModeFollowsTheTileShapeAndTheFacing) {
  openWithHero();
  struct Case {
    std::uint32_t shape;
    bool facingLeft;
    bool uphill;
  };
  // TR1, TP1 and TH1 are uphill for a hero facing right, TR2, TP2 and TH2 for one facing left; RC1
  // is not uphill.
  const std::vector<Case> cases = {
      {TK_TileShape::TR1, false, true}, {TK_TileShape::TP1, false, true},  {TK_TileShape::TH1, false, true},
      {TK_TileShape::TR1, true, false}, {TK_TileShape::TR2, true, true},   {TK_TileShape::TP2, true, true},
      {TK_TileShape::TH2, true, true},  {TK_TileShape::TH2, false, false}, {TK_TileShape::RC1, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shape);
    // The tile belongs to no level, so the test has to dispose of it itself.
    TK_Tile* tile = TK_Tile::create(nullptr, nullptr, c.shape, 0);
    hero()->setFlipH(c.facingLeft);
    hero()->checkUphillMode(tile);
    EXPECT_EQ(hero()->uphillMode, c.uphill);
    tile->dispose();
  }
  // A null tile is valid input and means no slope.
  hero()->checkUphillMode(nullptr);
  EXPECT_FALSE(hero()->uphillMode);
}

// No tick runs after the room opens, so the keys, walls and wall timer set here are what pushBody
// reads. A box beside or above the hero gets both locks. One beneath it stays free to roll away,
// unless the hero presses against a wall ahead or the wall timer shows it stuck; then the box
// loses its sliding but keeps its rolling, and is kicked 5 px/s against the steering.
TEST_F(HeroTest, PushingABoxLocksItsFrictionsByWhereItLiesAndTheWalls) {
  struct Case {
    const char* name;
    double boxDx, boxDy;  // box centre from the hero's centre
    bool right, left;
    bool facingLeft;
    bool wallLeft, wallRight;
    int wallTimer;
    bool lockFriction, lockRolling;
    double boxKick;  // change of the box's horizontal speed
  };
  // The offset (36.1, 51.6) is 63 px long and atan(36.1 / 51.6) = 35 degrees from the vertical, so
  // it differs from (0, 63) in angle alone.
  const std::vector<Case> cases = {
      {"beside, pressing toward it", 64, 5, true, false, false, false, false, 0, true, true, 0},
      {"above", 10, -64, true, false, false, false, false, 0, true, true, 0},
      {"under, open way", 0, 63, true, false, false, false, false, 0, false, false, 0},
      {"under, 35 degrees off", 36.1, 51.6, true, false, false, false, false, 0, false, false, 0},
      {"under, facing the wall it touches", 0, 63, true, false, false, false, true, 0, true, false, -5},
      {"under, facing left at a wall", 0, 63, false, true, true, true, false, 0, true, false, 5},
      {"under, wall behind it", 0, 63, true, false, false, true, false, 0, false, false, 0},
      {"under, stuck", 0, 63, true, false, false, false, false, 5, true, false, -5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    openWithHero(350, 200, {{"Box", 350, 386}});
    Hero& h = *hero();
    auto* box = find<script::Box>();
    // The hero is moved rather than the box, so the box keeps its resting state. Subtracting the
    // offset puts the box's centre at exactly that offset from the hero.
    h.body->setPosition({box->body->position().x - c.boxDx, box->body->position().y - c.boxDy});
    h.rightKey = c.right;
    h.leftKey = c.left;
    h.setFlipH(c.facingLeft);
    h.wallLeft = c.wallLeft;
    h.wallRight = c.wallRight;
    h.wallTimer = c.wallTimer;
    // The kick is taken as a difference, so it doesn't depend on the speed the box had before.
    const double before = box->body->velocity().x;
    h.pushBody(box);
    EXPECT_EQ(h.pushedObject, box);
    EXPECT_EQ(box->lockFriction(), c.lockFriction);
    EXPECT_EQ(box->lockRollingFriction(), c.lockRolling);
    EXPECT_DOUBLE_EQ(box->body->velocity().x - before, c.boxKick);
    game->clear();
  }
}

// Neither rightKey nor leftKey is set, and without a direction the locks must stay off.
TEST_F(HeroTest, PushingWithoutSteeringOnlyRecordsTheBox) {
  openWithHero(350, 200, {{"Box", 414, 386}});
  auto* box = find<script::Box>();
  hero()->pushBody(box);
  EXPECT_EQ(hero()->pushedObject, box);
  EXPECT_FALSE(box->lockFriction());
  EXPECT_FALSE(box->lockRollingFriction());
}

// The return value says whether the hero is to be hurt. The limit is 50 degrees inclusive on
// either side, so 51 already hurts. A hero still hurt takes no damage, but it doesn't kill in the
// refused positions either. Holding up raises the bounce from 400 to 550, the speed of a jump.
TEST_F(HeroTest, AnEnemyMetFromAboveIsStompedUnlessHornedOrTooFarOffTheVertical) {
  struct Case {
    const char* name;
    bool horns;
    double angle;
    bool hurt;
    bool upKey;
    bool damage;
    bool killed;
    double vy;  // the hero's vertical speed after a stomp
  };
  const std::vector<Case> cases = {
      {"straight down", false, 0, false, false, false, true, -400},
      {"straight down, jump held", false, 0, false, true, false, true, -550},
      {"50 degrees off", false, 50, false, false, false, true, -400},
      {"-50 degrees off", false, -50, false, false, false, true, -400},
      {"51 degrees off", false, 51, false, false, true, false, 0},
      {"from the side", false, 90, false, false, true, false, 0},
      {"horned, from above", true, 0, false, false, true, false, 0},
      {"horned while hurt", true, 0, true, false, false, false, 0},
      {"51 degrees off while hurt", false, 51, true, false, false, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    openWithHero(350, 200);
    auto* monster = TK_GameObject::createObject<script::Monster>();
    // The monster stands well away from the hero: the verdict follows from the contact point
    // handed in, not from a real touch.
    runtime::Point at{200, 385};
    game->core()->createObject(monster, game->core()->getLayerByName("Dynamic_Back"), &at);
    Hero& h = *hero();
    monster->setHasHorns(c.horns);
    h.isHurt = c.hurt;
    h.upKey = c.upKey;
    // Starting from zero, an unchanged 0 proves that no bounce was given.
    h.body->setVelocity({0, 0});
    EXPECT_EQ(h.collideWithMonster(monster, rimPoint(h, c.angle)), c.damage);
    EXPECT_EQ(monster->isDead, c.killed);
    EXPECT_DOUBLE_EQ(h.body->velocity().y, c.vy);
    game->clear();
  }
}

TEST_F(HeroTest, HurtKnocksBackLocksForTwentyTicksAndHurtsForForty) {
  openWithHero();
  ticks(10);
  Hero& h = *hero();
  // The push goes away from the contact point at 200 px/s: from a hit at 90 degrees it is purely
  // horizontal, (-200, 0).
  h.hurt(rimPoint(h, 90));  // hit on the right
  EXPECT_NEAR(h.body->velocity().x, -200, 1e-9);
  EXPECT_NEAR(h.body->velocity().y, 0, 1e-9);
  EXPECT_TRUE(h.lockHero);
  EXPECT_TRUE(h.isHurt);
  EXPECT_EQ(h.heroFace->currentState(), Hero::HURT_STATE);
  EXPECT_EQ(h.getViewAt(0)->toString().find("HurtEffect") != std::string::npos ||
                dynamic_cast<TK_ClipView*>(h.getViewAt(0)) != nullptr,
            true);
  // Both timeouts count from the hurt: 19 + 1 ticks end the lock, and 19 + 1 more end the hurt at
  // tick 40.
  ticks(19);
  EXPECT_TRUE(h.lockHero);
  ticks(1);
  EXPECT_FALSE(h.lockHero);
  ticks(19);
  EXPECT_TRUE(h.isHurt);
  ticks(1);
  EXPECT_FALSE(h.isHurt);
  EXPECT_EQ(h.heroFace->currentState(), Hero::NORMAL_STATE);
  EXPECT_EQ(h.heroBody->currentFrame(), 1u);
}

// The second hurt comes at tick 10, so its own timeouts would fall at ticks 30 and 50. The last
// wait runs to tick 50 to show that neither state comes back.
TEST_F(HeroTest, ASecondHurtEndsAtTheFirstHurtsTimeouts) {
  openWithHero();
  ticks(10);
  Hero& h = *hero();
  h.hurt(std::nullopt);
  ticks(10);
  h.hurt(std::nullopt);  // no point: no knock-back
  ticks(10);
  EXPECT_FALSE(h.lockHero);  // tick 20: the first unlock
  ticks(20);
  EXPECT_FALSE(h.isHurt);  // tick 40: the first stop
  ticks(10);
  EXPECT_FALSE(h.isHurt);
  EXPECT_FALSE(h.lockHero);
}

TEST_F(HeroTest, DeathStopsInputAndExplodesTwentyFiveTicksLaterOrFiveWhenFast) {
  for (bool fast : {false, true}) {
    SCOPED_TRACE(fast);
    openWithHero();
    ticks(10);
    Hero& h = *hero();
    // Being hurt first leaves the hurt face and its timeouts pending, so the test also covers what
    // death does with them.
    h.hurt(rimPoint(h, 0));
    h.dead(fast);
    EXPECT_TRUE(h.isDead);
    game->right = true;
    const int delay = fast ? Hero::SHORT_DEAD_TIMEOUT : Hero::LONG_DEAD_TIMEOUT;
    // One tick short of the delay the body must still be there; the next tick takes it out of the
    // space while the sensor stays in.
    ticks(delay - 1);
    EXPECT_FALSE(h.rightKey);  // moveHero does nothing while dead
    EXPECT_TRUE(h.body->inSpace());
    EXPECT_EQ(h.heroFace->currentState(), Hero::HURT_STATE);
    ticks(1);
    EXPECT_FALSE(h.body->inSpace());
    EXPECT_TRUE(h.sensor->inSpace());
    ASSERT_NE(h.deadEffect, nullptr);
    EXPECT_TRUE(h.container->visible());
    ticks(12);
    EXPECT_FALSE(h.container->visible());  // hidden on the explosion's third frame
    EXPECT_TRUE(h.isHurt);                 // the explosion dropped the hurt timeouts
    ticks(40);
    EXPECT_EQ(h.deadEffect, nullptr);  // the explosion disposed itself on its last frame
    game->right = false;
    game->clear();
  }
}

// The first explosion is due at tick 25 and would be followed by a second at 10 + 25 = 35. Waiting
// until tick 36 and finding the same pointer shows that the second death started none.
TEST_F(HeroTest, ASecondDeathBeforeTheRespawnDoesNotExplodeAgain) {
  openWithHero();
  ticks(10);
  Hero& h = *hero();
  h.dead();
  ticks(10);
  h.dead();
  ticks(15);
  TK_ClipView* explosion = h.deadEffect;
  ASSERT_NE(explosion, nullptr);
  ticks(11);
  EXPECT_EQ(h.deadEffect, explosion);
}

TEST_F(HeroTest, RespawnPutsTheHeroEightyPixelsAboveThePointAtRestFacingRight) {
  openWithHero();
  ticks(10);
  Hero& h = *hero();
  // Left-facing, hurt and exploded (40 ticks is past the 25 of a slow death), so each reset by
  // respawn is visible.
  h.setFlipH(true);
  h.hurt(rimPoint(h, 90));
  h.dead();
  ticks(40);
  h.respawn({500, 385});
  EXPECT_FALSE(h.isDead);
  EXPECT_FALSE(h.isHurt);
  EXPECT_FALSE(h.lockHero);
  EXPECT_FALSE(h.flipH());
  EXPECT_DOUBLE_EQ(h.body->position().x, 500);
  EXPECT_DOUBLE_EQ(h.body->position().y, 305);
  EXPECT_DOUBLE_EQ(h.x(), 500);
  EXPECT_DOUBLE_EQ(h.y(), 305);
  // The shared position is updated by respawn itself, without waiting for a tick; 305 is 385 - 80.
  EXPECT_EQ(Hero::posX, 500);
  EXPECT_EQ(Hero::posY, 305);
  EXPECT_EQ(h.body->velocity().x, 0);
  EXPECT_EQ(h.body->angularVelocity(), 0);
  EXPECT_TRUE(h.container->visible());
  EXPECT_EQ(h.heroFace->currentState(), Hero::NORMAL_STATE);
  EXPECT_EQ(h.heroBody->currentFrame(), 1u);
  EXPECT_FALSE(h.body->inSpace());
  // Respawn only places the body. It must come first, so that the body enters the space already at
  // its new position.
  h.setEnableHotUpdate(true);  // the game puts the bodies back
  EXPECT_TRUE(h.body->inSpace());
  ticks(40);
  EXPECT_TRUE(h.onTheGround);
  EXPECT_NEAR(h.body->position().x, 500, 1);
}

TEST_F(HeroTest, ComesBackAtTheLastCheckpointReached) {
  openWithHero(450, 391, {{"CheckPoint", 250, 385}, {"CheckPoint", 100, 385}});
  runtime::Point respawnPoint{450, 391};
  int reports = 0;
  // The handler refers to locals of this test, so no tick may run once they are gone. The active()
  // check makes repeated contacts with one checkpoint count once.
  space().addListener({physics::InteractionEvent::Begin, physics::InteractionKind::Sensor, script::CallbackTypes::HERO,
                       script::CallbackTypes::CHECK_POINT,
                       physics::InteractionHandler::closure([&](const physics::InteractionReport& r) {
                         auto* cp = script::owner<script::CheckPoint>(r.second);
                         if (!cp || cp->active()) return;
                         ++reports;
                         cp->activate();
                         respawnPoint = {cp->x(), cp->y()};
                       })});
  game->left = true;
  // The roll ends at x 230, just past the first checkpoint and far from the one at 100; the limit
  // of 120 ticks keeps a stuck hero from looping forever.
  for (int i = 0; i < 120 && hero()->x() > 230; ++i) ticks(1);
  game->left = false;
  // Without this the hero could roll on to the second checkpoint and move the respawn point.
  hero()->body->setVelocity({0, 0});
  EXPECT_EQ(reports, 1);
  EXPECT_DOUBLE_EQ(respawnPoint.x, 250);
  hero()->dead(true);
  // Thirty ticks leave the fast death's delay of 5 well behind. The hero then comes back at 385 -
  // 80 = 305 and drops to its resting height.
  ticks(30);
  hero()->respawn(respawnPoint);
  hero()->setEnableHotUpdate(true);
  ticks(40);
  EXPECT_NEAR(hero()->body->position().x, 250, 1);
  EXPECT_NEAR(hero()->body->position().y, 391, 2);
  EXPECT_TRUE(hero()->onTheGround);
}

TEST_F(HeroTest, AHeroTakenAgainFromItsPoolStartsWithItsDefaults) {
  openWithHero();
  ticks(10);
  Hero* first = hero();
  first->pushedObject = reinterpret_cast<script::PushedObject*>(first);
  first->antiStuckMode = true;
  // The death is still pending when the room is cleared, so the reused hero must not inherit it
  // either.
  first->dead();
  game->clear();
  EXPECT_EQ(Hero::getInstance(), nullptr);
  openWithHero();
  Hero* second = hero();
  // Only the addresses are compared; the pointer from before the clear serves to prove that the
  // defaults below come from a reset and not from a new object.
  EXPECT_EQ(second, first);  // the same pooled instance
  EXPECT_EQ(second->pushedObject, nullptr);
  EXPECT_FALSE(second->antiStuckMode);
  EXPECT_FALSE(second->isDead);
  EXPECT_TRUE(second->body->inSpace());
}

}  // namespace
}  // namespace objects_test
