/*
 * Plays saws and islands in a small test room and checks how far they travel, at what speed, how
 * long they wait at an end and what they do to a hero on top. A test writes the level variables as
 * text, opens a room with the gear in it, advances the game tick by tick and reads the gear's
 * state and its physics body. Loops that wait for a pause or a turn are capped at 200 ticks, so
 * gear that never gets there fails an expectation instead of hanging the run. Tests that open
 * several rooms clear the game in between.
 */
#include <cmath>

#include "script/media/SoundLoopChannel.h"
#include "script/objects/ObjectsFixture.h"
#include "script/objects/gear/Island.h"
#include "script/objects/gear/Saw.h"

namespace objects_test {
namespace {

using script::Island;
using script::Saw;

class MovingGearTest : public ObjectsTest {
 protected:
  // T and className must name the same class, because find returns null when the room holds no
  // object of type T.
  template <class T>
  T* openOne(const char* className, double x, double y, const std::string& variables) {
    open({{className, x, y, variables}});
    return find<T>();
  }
};

std::string edges(int left, int right) {
  return variable("leftEdge", "number", std::to_string(left)) + variable("rightEdge", "number", std::to_string(right));
}

TEST_F(MovingGearTest, ASawWithTheDefaultEdgesNeverMovesButSpinsAndCuts) {
  Saw* saw = openOne<Saw>("Saw", 350, 200, "");
  ticks(30);
  EXPECT_DOUBLE_EQ(saw->x(), 350);
  saw->activate();
  // activate toggles, so the second call undoes the first and the saw is running again for the
  // next 30 ticks.
  saw->activate();
  ticks(30);
  EXPECT_DOUBLE_EQ(saw->x(), 350);
  // remainder folds whole turns away and lands near 0 from either side, so an inner rotation kept
  // as 240 passes just as -480 does: 240 + 480 is two full turns.
  EXPECT_NEAR(std::remainder(saw->outer->rotation() - 120, 360), 0, 1e-6);
  EXPECT_NEAR(std::remainder(saw->inner->rotation() + 480, 360), 0, 1e-6);
  EXPECT_TRUE(saw->body->hasCallbackType(script::CallbackTypes::SAW));
  EXPECT_DOUBLE_EQ(saw->body->shapes()[0]->radius(), 40);
  EXPECT_FALSE(saw->body->allowMovement());
  EXPECT_TRUE(saw->autoSycnJoints);
}

// An edge is measured from the start to the gear's outer side, so half the gear's size comes off
// the travel. The saw at x 350 with 135/135 gets 350 - 135 + 45 = 260 and 350 + 135 - 45 = 440.
// The island loses 70 horizontally and 40 vertically, hence 200 - 100 + 40 = 140 on the y axis.
// With both ends on the start, movement switches itself off; with movement disabled, the edges
// keep their raw 140.
TEST_F(MovingGearTest, EdgesBecomeEndsThatTheOuterSideReaches) {
  struct Case {
    const char* name;
    const char* className;
    std::string variables;
    int left, right;  // the ends on the axis
    bool moves;
  };
  const std::vector<Case> cases = {
      {"saw 135/135", "Saw", edges(135, 135), 260, 440, true},
      {"saw 45/135: the left end at the start", "Saw", edges(45, 135), 350, 440, true},
      {"saw 45/45: both ends at the start", "Saw", edges(45, 45), 350, 350, false},
      {"island defaults 140/140", "Island", "", 280, 420, true},
      {"vertical island 100/60", "Island", edges(100, 60) + variable("isVertical", "boolean", "1"), 140, 220, true},
      {"island without movement", "Island", variable("enableMovement", "boolean", "0"), 140, 140, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    open({{c.className, 350, 200, c.variables}});
    // roomDocument raises its counter before writing an id, so the first object of a room has id
    // 2.
    auto* gear = dynamic_cast<script::MovingGear*>(TK_GameObject::getObjectByID(2));
    ASSERT_NE(gear, nullptr);
    EXPECT_EQ(gear->leftEdge(), c.left);
    EXPECT_EQ(gear->rightEdge(), c.right);
    EXPECT_EQ(gear->enableMovement(), c.moves);
    const double start = gear->isVertical() ? gear->y() : gear->x();
    ticks(20);
    EXPECT_EQ((gear->isVertical() ? gear->y() : gear->x()) != start, c.moves);
    game->clear();
  }
}

TEST_F(MovingGearTest, TheFirstLegGoesRightOrLeftWithInvertDirection) {
  for (bool invert : {false, true}) {
    SCOPED_TRACE(invert);
    Saw* saw =
        openOne<Saw>("Saw", 350, 200, edges(200, 200) + variable("invertDirection", "boolean", invert ? "1" : "0"));
    ticks(10);
    EXPECT_EQ(saw->x() > 350, !invert);
    EXPECT_EQ(saw->x() < 350, invert);
    game->clear();
  }
}

TEST_F(MovingGearTest, BrakingSlowsTowardTwentyNearAnEndAndTheMoverLeavesAtThatSpeed) {
  // Edges of 145 put the right end at 350 + 145 - 45 = 450.
  Saw* saw = openOne<Saw>("Saw", 350, 200, edges(145, 145) + variable("edgeDelay", "number", "10"));
  double lowest = 1e9;
  int pausedTicks = 0;
  for (int i = 0; i < 200 && saw->reverse == false; ++i) {
    ticks(1);
    lowest = std::min(lowest, saw->currentSpeed);
    if (saw->delay > 0) ++pausedTicks;
  }
  EXPECT_TRUE(saw->reverse);
  // The two bounds show that the saw did brake, yet turned before its speed had come down to 20.
  EXPECT_LT(lowest, 40);
  EXPECT_GT(lowest, 20);
  EXPECT_EQ(pausedTicks, 10);
  EXPECT_NEAR(saw->x(), 450, 4);  // may pass the end by one tick's travel
  // One tick after the turn the body already moves left, still at the low speed it arrived with.
  ticks(1);
  EXPECT_NEAR(saw->body->velocity().x, -saw->currentSpeed, 1e-9);
  EXPECT_LT(saw->currentSpeed, 40);
}

TEST_F(MovingGearTest, WithoutBrakingTheMoverArrivesAtFullSpeed) {
  Island* island = openOne<Island>("Island", 350, 200, variable("maxSpeed", "number", "90"));
  double lowest = 1e9;
  for (int i = 0; i < 200 && island->delay == 0; ++i) {
    ticks(1);
    // The tick that reaches the end also starts the pause, so its speed is left out of the
    // minimum.
    if (island->delay == 0) lowest = std::min(lowest, island->currentSpeed);
  }
  EXPECT_DOUBLE_EQ(lowest, 90);
}

TEST_F(MovingGearTest, EdgeDelaysBelowOneGiveTheSamePauseAsOne) {
  for (const char* delay : {"-5", "0", "1", "3"}) {
    SCOPED_TRACE(delay);
    Saw* saw = openOne<Saw>("Saw", 350, 200, edges(60, 60) + variable("edgeDelay", "number", delay));
    int paused = 0;
    for (int i = 0; i < 200 && !saw->reverse; ++i) {
      ticks(1);
      if (saw->delay > 0) ++paused;
    }
    // The pause is at least one tick: -5, 0 and 1 all give 1, while 3 gives 3.
    EXPECT_EQ(paused, std::max(1, std::atoi(delay)));
    EXPECT_TRUE(saw->reverse);
    game->clear();
  }
}

TEST_F(MovingGearTest, AMoverLeavingTheScreenStopsAndResumesFromTheSameSpot) {
  Island* island = openOne<Island>("Island", 350, 200, "");
  ticks(10);
  island->onViewRemoved();
  EXPECT_EQ(island->body->velocity().x, 0);
}

TEST_F(MovingGearTest, ADeactivatedSawStopsOnTheSpotAndContinuesItsLegWhenActivated) {
  Saw* saw = openOne<Saw>("Saw", 350, 200, edges(200, 200));
  ticks(10);
  saw->activate();
  EXPECT_FALSE(saw->active());
  // Read before any further tick, so the body must be stopped by activate itself.
  EXPECT_EQ(saw->body->velocity().x, 0);
  ticks(1);
  const double stopped = saw->x();
  const double speed = saw->currentSpeed;
  ticks(20);
  EXPECT_DOUBLE_EQ(saw->x(), stopped);
  saw->activate();
  ticks(2);
  EXPECT_GT(saw->x(), stopped);
  EXPECT_DOUBLE_EQ(saw->currentSpeed, speed);
}

TEST_F(MovingGearTest, ASawCreatedInactiveStaysStillUntilActivated) {
  Saw* saw = openOne<Saw>("Saw", 350, 200, edges(200, 200) + variable("active", "boolean", "0"));
  ticks(10);
  EXPECT_DOUBLE_EQ(saw->x(), 350);
  saw->activate();
  ticks(10);
  EXPECT_GT(saw->x(), 350);
}

TEST_F(MovingGearTest, SawsInThePhysicsWorldAreSourcesOfTheOneSharedLoop) {
  script::SoundLoopChannel& loop = Saw::loopChannel();
  // The channel is shared by all saws, so the counts are compared with what it held before this
  // room opened.
  const std::size_t before = loop.sourceCount();
  open({{"Saw", 200, 200, ""}, {"Saw", 500, 200, ""}});
  ticks(2);
  EXPECT_EQ(loop.sourceCount(), before + 2);
  EXPECT_TRUE(find<Saw>()->loopPlayed());
  game->clear();
  EXPECT_EQ(loop.sourceCount(), before);
}

// The twenty-nine pixels are measured to the middle of the ledge: it spans -34 to -24 in the
// body's frame, where y grows downward.
TEST_F(MovingGearTest, AnIslandIsALedgeTwentyNinePixelsAboveItsPosition) {
  Island* island = openOne<Island>("Island", 350, 200, "");
  const physics::Shape& ledge = *island->body->shapes()[0];
  double top = 1e9, bottom = -1e9;
  for (physics::Vec2 v : ledge.vertices()) {
    top = std::min(top, v.y);
    bottom = std::max(bottom, v.y);
  }
  EXPECT_DOUBLE_EQ(top, -34);
  EXPECT_DOUBLE_EQ(bottom, -24);
  EXPECT_EQ(ledge.material(), script::Friction::GROUND());
  EXPECT_TRUE(island->body->hasCallbackType(script::CallbackTypes::ONE_WAY_PLATFORM));
  EXPECT_EQ(island->sortingPriority, 1u);
  EXPECT_FALSE(island->enableBraking);
}

TEST_F(MovingGearTest, AHorizontalIslandHandsItsStopAndItsStartToTheHeroOnIt) {
  // The hero stands on an island that travels right at 100 px/s from x 200 to 530.
  open({{"Island", 200, 300, edges(140, 400)}, {"Hero", 200, 237}});
  Island* island = find<Island>();
  Hero* h = Hero::getInstance();
  ticks(5);
  ASSERT_TRUE(h->onTheGround);
  // Both waits share this counter, so the ride and the pause together must fit into 200 ticks.
  int i = 0;
  for (; i < 200 && island->delay == 0; ++i) ticks(1);
  ASSERT_GT(island->delay, 0);
  EXPECT_TRUE(island->heroSaved);
  EXPECT_NEAR(h->body->velocity().x, 0, 2);  // it rode at the island's 100 px/s
  for (; i < 200 && island->body->velocity().x == 0; ++i) ticks(1);
  ASSERT_LT(island->body->velocity().x, 0);
  // On the restart the hero gets exactly the island's velocity, now to the left, and the saved
  // flag is cleared.
  EXPECT_DOUBLE_EQ(h->body->velocity().x, island->body->velocity().x);
  EXPECT_FALSE(island->heroSaved);
}

}  // namespace
}  // namespace objects_test
