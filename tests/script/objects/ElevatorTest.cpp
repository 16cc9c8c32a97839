// The elevator and its rail in a small room.
#include <algorithm>
#include <cmath>

#include "script/media/SoundLoopChannel.h"
#include "script/objects/ObjectsFixture.h"
#include "script/objects/gear/Elevator.h"
#include "script/objects/gear/Lever.h"
#include "script/objects/gear/Rail.h"

namespace objects_test {
namespace {

using script::Elevator;
using script::Lever;
using script::Rail;

// Variables are applied in the order written. `more` stands after hasLever because values such as
// flipLever take effect only once the own lever exists.
std::string elevatorVariables(bool lifted, int weight, bool hasLever = false, const std::string& more = "") {
  return variable("isLifted", "boolean", lifted ? "1" : "0") + variable("hasLever", "boolean", hasLever ? "1" : "0") +
         more + variable("weight", "number", std::to_string(weight));
}

class ElevatorTest : public ObjectsTest {
 protected:
  Elevator* openElevator(const std::string& variables, double y = 300) {
    open({{"Elevator", 350, y, variables}});
    return find<Elevator>();
  }
  // Ticks until the elevator rests again (at most `limit`); the ticks it took, or -1.
  int untilStopped(Elevator* e, int limit = 400) {
    // The hot update is on only while the elevator travels, so its end marks the rest. The tick
    // comes first, so the smallest result is 1.
    for (int i = 1; i <= limit; ++i) {
      ticks(1);
      if (!e->enableHotUpdate()) return i;
    }
    return -1;
  }
  // Strikes the lever without a physics step: a loose body is set 30 px from the knob, given a
  // speed towards it, and handed to the callback. The side depends on the present flip, so the
  // lever is pushed over to its other position.
  void pushOver(Lever* l) {
    physics::BodyPtr probe = physics::Body::create(physics::BodyType::Dynamic);
    // Converted from the stick's own frame, so the knob is found at the stick's present tilt and
    // also on a moving platform.
    const physics::Vec2 k = l->stickBody->localToWorld({0, -Lever::KNOB_DISTANCE});
    probe->setPosition({k.x + (l->flip() ? -30.0 : 30.0), k.y});
    probe->setVelocity({l->flip() ? 1000.0 : -1000.0, 0});
    l->collideCallback(*probe);
  }
};

TEST_F(ElevatorTest, ItsStopsLieWeightLessOneRailNodesApartWithTheRailsTopAtTheUpperStop) {
  struct Case {
    const char* name;
    bool lifted;
    int weight;
    int minY, maxY;
    std::uint32_t nodes;
  };
  // Travel is (weight - 1) * 70. Weight 4 gives 210: from the lower stop at 300 the upper one is
  // at 90, and from an upper stop at 300 the lower one is at 510.
  const Case cases[] = {
      {"at the lower stop, weight 4", false, 4, 90, 300, 4},
      {"at the upper stop, weight 4", true, 4, 300, 510, 4},
      {"weight 2: one node of travel", false, 2, 230, 300, 2},
      {"weight 1: no travel", true, 1, 300, 300, 1},
      {"weight 0 counts as 1", false, 0, 300, 300, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Elevator* e = openElevator(elevatorVariables(c.lifted, c.weight));
    EXPECT_EQ(e->minY, c.minY);
    EXPECT_EQ(e->maxY, c.maxY);
    // The brake points lie 35 px inside the stops. Without travel they cross: with both stops at
    // 300 they are 335 and 265.
    EXPECT_EQ(e->minBrakeY, c.minY + 35);
    EXPECT_EQ(e->maxBrakeY, c.maxY - 35);
    ASSERT_NE(e->rail(), nullptr);
    EXPECT_EQ(e->rail()->length(), c.nodes);
    EXPECT_EQ(e->weight(), c.nodes);
    EXPECT_DOUBLE_EQ(e->rail()->y(), c.minY) << "the rail's top at the upper stop";
    EXPECT_DOUBLE_EQ(e->rail()->x(), 350 + 70);
    // Nodes are 70 px tall, so the lower stopper sits 1 px below the last one.
    EXPECT_DOUBLE_EQ(e->rail()->lowerStopper->y(), c.nodes * 70 + 1);
    EXPECT_EQ(e->rail()->layer, game->core()->getLayerByName("Dynamic_Front"));
    game->clear();
  }
}

TEST_F(ElevatorTest, ThePlatformIsADynamicBodyOnlyItsSpeedMovesWithItsTopAtThePosition) {
  Elevator* e = openElevator(elevatorVariables(false, 3));
  const physics::Shape& box = *e->body->shapes()[0];
  // The shape's top is 0 in its own frame, so the elevator's y is the height of the surface that
  // is stood on.
  const Extent extent = extentOf(box);
  EXPECT_DOUBLE_EQ(extent.left, -70);
  EXPECT_DOUBLE_EQ(extent.right, 70);
  EXPECT_DOUBLE_EQ(extent.top, 0);
  EXPECT_DOUBLE_EQ(extent.bottom, 32);
  EXPECT_DOUBLE_EQ(box.material()->elasticity(), 0);
  EXPECT_DOUBLE_EQ(box.material()->rollingFriction(), 20);
  // Dynamic, but closed to outside pushes: a load on the platform must not shift it from its
  // course.
  EXPECT_FALSE(e->body->allowMovement());
  EXPECT_TRUE(e->body->hasCallbackType(script::CallbackTypes::ELEVATOR));
  EXPECT_EQ(script::bodyType(*e->body), "elevator");
  EXPECT_EQ(e->body->userData().view, e);
  EXPECT_EQ(e->sortingPriority, 4u);
  EXPECT_TRUE(e->staticBounds);
}

TEST_F(ElevatorTest, ActivatedItSpeedsUpBrakesThirtyFivePixelsBeforeTheStopAndRestsThere) {
  Elevator* e = openElevator(elevatorVariables(false, 4));
  ticks(2);
  e->activate();
  EXPECT_TRUE(e->isLifted()) << "heading for the upper stop";
  EXPECT_TRUE(e->enableHotUpdate());
  int fastest = 0, brakedAt = -1;
  double brakeY = 0;
  // Bounded at 400 ticks so that an elevator that does not stop fails the checks below instead of
  // hanging the test.
  for (int i = 0; i < 400 && e->enableHotUpdate(); ++i) {
    ticks(1);
    // Upward speed is negative, so the fastest value is the minimum.
    fastest = std::min(fastest, e->speed());
    // Notes only the first braking tick; the position at that moment is compared with the brake
    // point, 90 + 35 = 125.
    if (brakedAt < 0 && e->brakeMode) {
      brakedAt = i;
      brakeY = e->y();
    }
  }
  EXPECT_EQ(fastest, -150);
  EXPECT_LE(brakeY, e->minBrakeY);
  EXPECT_GT(brakeY, e->minBrakeY - 5) << "within one tick's travel";
  EXPECT_FALSE(e->enableHotUpdate());
  EXPECT_EQ(e->speed(), 0);
  // The stop is noticed once it has been passed, and the platform is not put back, so y may end
  // slightly above 90.
  EXPECT_LE(e->y(), 90);
  EXPECT_GT(e->y(), 90 - 2) << "passes the stop by at most one tick's travel at the braking speed";
  ticks(10);
  EXPECT_FALSE(e->active);
  const double rest = e->y();
  ticks(10);
  EXPECT_DOUBLE_EQ(e->y(), rest);
  // The next activation sends it down.
  e->activate();
  // A speed change takes 20 ticks, so after 25 the full 150 has been reached.
  ticks(25);
  EXPECT_GT(e->y(), rest);
  EXPECT_EQ(e->speed(), 150);
}

TEST_F(ElevatorTest, WithoutTravelItStopsOnItsFirstMovingTick) {
  // With weight 1 both stops are at 300, so the first check of the stop already ends the move.
  Elevator* e = openElevator(elevatorVariables(true, 1));
  ticks(2);
  e->activate();
  ticks(1);
  EXPECT_FALSE(e->enableHotUpdate());
  EXPECT_EQ(e->speed(), 0);
  EXPECT_DOUBLE_EQ(e->y(), 300);
}

TEST_F(ElevatorTest, TurnedBackMidwayTheEarlierSpeedChangePrevailsUntilItsTwentyTicksEnd) {
  Elevator* e = openElevator(elevatorVariables(false, 6));
  ticks(2);
  e->activate();
  // Half of the 20 ticks of the first speed change, so the two changes overlap for the next 10.
  ticks(10);
  const int speedBefore = e->speed();
  ASSERT_LT(speedBefore, 0);
  e->activate();  // back down
  EXPECT_FALSE(e->isLifted());
  ticks(5);
  EXPECT_LT(e->speed(), speedBefore) << "the first change still runs, faster up";
  // Now 20 ticks after the turn: the first change ended halfway through them and the second has
  // had its full length.
  ticks(15);
  EXPECT_GT(e->speed(), 0) << "the second takes over once the first has ended";
  EXPECT_EQ(untilStopped(e) > 0, true);
  // The elevator comes back to its lower stop, 300, and like any stop this one may be slightly
  // passed.
  EXPECT_GE(e->y(), 300);
}

TEST_F(ElevatorTest, ALowMaxSpeedCountsAsOneHundredAndFifty) {
  // The value is replaced and the replacement is traced, so a level with such a speed still loads
  // and moves.
  Elevator* e = openElevator(elevatorVariables(false, 4, false, variable("maxSpeed", "number", "0")));
  EXPECT_EQ(e->maxSpeed, 150);
  EXPECT_TRUE(std::any_of(traces.begin(), traces.end(), [](const std::string& t) {
    return t.find("maxSpeed 0 counts as 150") != std::string::npos;
  }));
}

TEST_F(ElevatorTest, ItsOwnLeverRidesOnThePlatformAndItsSnapsMoveTheLift) {
  Elevator* e = openElevator(elevatorVariables(false, 3, true));
  Lever* own = e->ownLever();
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->parent(), e) << "part of the elevator's view";
  EXPECT_DOUBLE_EQ(own->y(), 2);
  EXPECT_EQ(script::owner<Lever>(*own->stickBody), own) << "the knob is the lever's own body";
  // The knob must be among the elevator's bodies as well, so that it is handled together with the
  // platform.
  EXPECT_NE(std::find(e->bodies.begin(), e->bodies.end(), own->stickBody), e->bodies.end());
  // The knob rests 3 px above the platform's top, so 297 at the start; the same distance is
  // checked again on the move.
  EXPECT_NEAR(own->stickBody->position().y, 300 - 3, 1e-9);
  ticks(2);
  pushOver(own);
  ticks(12);
  EXPECT_TRUE(own->flip());
  EXPECT_TRUE(e->enableHotUpdate()) << "the snap activated the elevator";
  ticks(20);
  EXPECT_NEAR(own->stickBody->position().y, e->y() - 3, 1e-6) << "the knob rides with the platform";
  untilStopped(e);
  // Weight 3 gives 140 px of travel: 300 - 140 = 160.
  EXPECT_NEAR(e->y(), 160, 2);
}

TEST_F(ElevatorTest, ALinkedLeverPairsWithTheOwnLeverAndEitherSnapMovesTheLiftOnce) {
  for (bool pushRemote : {true, false}) {
    SCOPED_TRACE(pushRemote);
    open({{"Elevator", 350, 300, elevatorVariables(false, 3, true)}, {"Lever", 150, 420}});
    Elevator* e = find<Elevator>();
    Lever* remote = find<Lever>();
    // The link is entered at both ends by hand, and the two levers then find each other through
    // the elevator.
    remote->addRelationship(e, false);
    e->addRelationship(remote, false);
    Lever* own = e->ownLever();
    ASSERT_EQ(own->syncLever(), remote);
    ASSERT_EQ(remote->syncLever(), own);
    ticks(2);
    pushOver(pushRemote ? remote : own);
    ticks(15);
    EXPECT_TRUE(remote->flip());
    EXPECT_TRUE(own->flip());
    // One snap flips both levers. If each of them activated the elevator, the second call would
    // turn it back and this would read false.
    EXPECT_TRUE(e->isLifted()) << "activated once: heading up";
    untilStopped(e);
    EXPECT_NEAR(e->y(), 160, 2);
    game->clear();
  }
}

TEST_F(ElevatorTest, WithoutItsOwnLeverFlipLeverReadsFalseAndWritesNothing) {
  struct Case {
    const char* name;
    std::string variables;
    bool hasLever, flipLever;
  };
  // The order matters: a flipLever that comes before the lever exists has nothing to write to and
  // is lost, even though hasLever follows.
  const std::vector<Case> cases = {
      {"no lever", variable("hasLever", "boolean", "0") + variable("flipLever", "boolean", "1"), false, false},
      {"flipLever after hasLever", variable("hasLever", "boolean", "1") + variable("flipLever", "boolean", "1"), true,
       true},
      {"flipLever before hasLever", variable("flipLever", "boolean", "1") + variable("hasLever", "boolean", "1"), true,
       false},
      {"hasLever by default", "", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Elevator* e = openElevator(c.variables);
    EXPECT_EQ(e->ownLever() != nullptr, c.hasLever);
    EXPECT_EQ(e->flipLever(), c.flipLever);
    if (Lever* own = e->ownLever()) {
      EXPECT_EQ(own->flip(), c.flipLever);
    }
    const std::size_t bodies = e->bodies.size();
    // One body for the platform and one more for the lever's stick.
    EXPECT_EQ(bodies, c.hasLever ? 2u : 1u);
    game->clear();
  }
}

TEST_F(ElevatorTest, AFlipMirrorsOnlyTheGearTheRailAndThePlatformPicture) {
  for (bool flipped : {false, true}) {
    SCOPED_TRACE(flipped);
    Elevator* e = openElevator(elevatorVariables(true, 3, true, variable("flipH", "boolean", flipped ? "1" : "0")));
    EXPECT_DOUBLE_EQ(e->scaleX(), 1);
    // The view itself keeps scale 1; the gear changes sides by its x, while the platform and the
    // rail turn their own scale. Body and lever are thus untouched by the flip.
    EXPECT_DOUBLE_EQ(e->gear->x(), flipped ? -50 : 50);
    EXPECT_DOUBLE_EQ(e->gear->y(), 38);
    EXPECT_DOUBLE_EQ(e->platform->scaleX(), flipped ? -1 : 1);
    EXPECT_DOUBLE_EQ(e->rail()->x(), 350 + (flipped ? -70 : 70));
    EXPECT_DOUBLE_EQ(e->rail()->scaleX(), flipped ? -1 : 1);
    EXPECT_DOUBLE_EQ(e->ownLever()->scaleX(), 1) << "the own lever is never mirrored";
    EXPECT_DOUBLE_EQ(e->body->position().x, 350);
    // The gear turns against the motion, the other way when mirrored.
    ticks(2);
    // It starts at the upper stop, so this sends it down.
    e->activate();
    ticks(25);
    EXPECT_EQ(e->gear->rotation() > 0, flipped);
    game->clear();
  }
}

TEST_F(ElevatorTest, TheRailGoesBehindTheFrontTerrainWithRailToBack) {
  // The rail has to be in a layer of its own choice, which it could not be as a child of the
  // elevator.
  Elevator* e = openElevator(elevatorVariables(false, 2, false, variable("railToBack", "boolean", "1")));
  EXPECT_EQ(e->rail()->layer, game->core()->getLayerByName("Dynamic_Back"));
  EXPECT_NE(e->rail()->parent(), e) << "an object of its own";
}

TEST_F(ElevatorTest, ARailKeepsItsNodesInStepWithItsLength) {
  Elevator* e = openElevator(elevatorVariables(false, 5));
  Rail* rail = e->rail();
  // Grows, shrinks and grows again, so both adding and removing nodes are covered.
  for (std::uint32_t n : {7u, 2u, 4u}) {
    rail->setLength(n);
    EXPECT_EQ(rail->length(), n);
    EXPECT_DOUBLE_EQ(rail->lowerStopper->y(), n * 70 + 1);
  }
  EXPECT_DOUBLE_EQ(rail->upperStopper->y(), -1);
  EXPECT_DOUBLE_EQ(rail->lowerStopper->scaleY(), -1);
  // The rail is a separate object in the world, so the elevator must end it too, or it would be
  // left standing alone.
  e->destructor();
  EXPECT_TRUE(rail->isDestroyed()) << "the elevator destroys its rail";
}

TEST_F(ElevatorTest, AMovingElevatorOnScreenIsAPlayingSourceOfTheSharedLoop) {
  script::SoundLoopChannel& loop = Elevator::loopChannel();
  // The loop is shared by all elevators, so the count is compared with its value before this one
  // and not with 0.
  const std::size_t before = loop.sourceCount();
  Elevator* e = openElevator(elevatorVariables(false, 4));
  ticks(2);
  // Being on screen is enough to be registered as a source; whether it plays depends on the
  // movement.
  EXPECT_EQ(loop.sourceCount(), before + 1);
  EXPECT_FALSE(e->loopPlayed());
  e->activate();
  ticks(1);
  EXPECT_TRUE(e->loopPlayed());
  untilStopped(e);
  ticks(1);
  EXPECT_FALSE(e->loopPlayed());
  game->clear();
  // Clearing the game must take the source out again, or the shared loop would keep an elevator
  // that is gone.
  EXPECT_EQ(loop.sourceCount(), before);
}

}  // namespace
}  // namespace objects_test
