// The lever in a small room: pushes are handed to collideCallback as the lever rule does, by a
// probe body placed beside the knob with the velocity of the push.
#include <cmath>

#include "script/objects/ObjectsFixture.h"
#include "script/objects/gear/Lever.h"
#include "script/objects/gear/base/IActivatable.h"

namespace objects_test {
namespace {

using script::Lever;

// A mechanism that counts its activations.
class Counter : public script::ObjectClass<Counter, TK_PhysicObject>, public script::IActivatable {
 public:
  static constexpr const char* QUALIFIED_NAME = "objects_test.Counter";
  void activate() override { ++calls; }
  int calls = 0;

 protected:
  void resetFields() override {
    Super::resetFields();
    calls = 0;
  }
};

constexpr double DEG = M_PI / 180;

class LeverTest : public ObjectsTest {
 protected:
  // A lever on the floor at x 350 (its pivot at y 415), and the next one at x 550.
  Lever* lever(int index = 0) { return dynamic_cast<Lever*>(TK_GameObject::getObjectByID(2 + index)); }
  void openLevers(const std::vector<std::string>& variables) {
    std::vector<Placed> placed;
    for (std::size_t i = 0; i < variables.size(); ++i) placed.push_back({"Lever", 350.0 + 200.0 * i, 420, variables[i]});
    open(placed);
  }
  // A mechanism linked to the lever, as a joint of the level links it.
  Counter* linkCounter(Lever* to) {
    auto* c = TK_GameObject::createObject<Counter>();
    game->core()->createObject(c, game->core()->getLayerByName("Dynamic_Front"));
    to->addRelationship(c, false);
    c->addRelationship(to, false);
    return c;
  }
  void pair(Lever* a, Lever* b) {
    a->addRelationship(b, false);
    b->addRelationship(a, false);
  }
  // Where the knob's centre is now.
  physics::Vec2 knob(Lever* l) const { return l->stickBody->localToWorld({0, -Lever::KNOB_DISTANCE}); }
  // Pushes the lever with a body at `offset` from its knob moving at `velocity`.
  void push(Lever* l, physics::Vec2 offset, physics::Vec2 velocity) {
    physics::BodyPtr probe = physics::Body::create(physics::BodyType::Dynamic);
    physics::Vec2 k = knob(l);
    probe->setPosition({k.x + offset.x, k.y + offset.y});
    probe->setVelocity(velocity);
    l->collideCallback(*probe);
  }
  // Pushes it over from the side it leans toward, fast enough to snap at the next update.
  void pushOver(Lever* l) { push(l, {l->flip() ? -30.0 : 30.0, 0}, {l->flip() ? 1000.0 : -1000.0, 0}); }
};

TEST_F(LeverTest, TheKnobIsASensorDiscTwentyFivePixelsUpTheStickFromAPivotFiveAboveThePosition) {
  openLevers({"", variable("flip", "boolean", "1")});
  for (Lever* l : {lever(0), lever(1)}) {
    const double lean = l->flip() ? -40 : 40;
    EXPECT_DOUBLE_EQ(l->angle(), lean);
    EXPECT_NEAR(l->stickBody->position().y, 415, 1e-9);
    EXPECT_NEAR(l->stickBody->rotation(), lean * DEG, 1e-9);
    EXPECT_NEAR(knob(l).x, l->x() + 25 * std::sin(lean * DEG), 1e-9);
    EXPECT_NEAR(knob(l).y, 415 - 25 * std::cos(lean * DEG), 1e-9);
    ASSERT_EQ(l->stickBody->shapes().size(), 1u);
    EXPECT_TRUE(l->stickBody->shapes()[0]->sensor());
    EXPECT_DOUBLE_EQ(l->stickBody->shapes()[0]->radius(), 5);
    EXPECT_TRUE(l->stickBody->hasCallbackType(script::CallbackTypes::LEVER));
    EXPECT_FALSE(l->stickBody->allowMovement());
    EXPECT_EQ(script::owner<Lever>(*l->stickBody), l);
    EXPECT_EQ(l->stickBody->userData().view, nullptr) << "tied to no view";
    EXPECT_EQ(l->sortingPriority, 4u);
    EXPECT_DOUBLE_EQ(l->stick->y(), -5);
    EXPECT_DOUBLE_EQ(l->base->y(), -5);
  }
}

TEST_F(LeverTest, APushTurnsTheStickByTheSidewaysSpeedOverTwentyFiveFromTheSideItLeansToward) {
  struct Case {
    const char* name;
    bool flip;
    double rotation;
    physics::Vec2 offset;  // of the pushing body from the knob
    physics::Vec2 velocity;
    bool started;  // the push had begun already
    double angle;  // of the stick after the push
  };
  const Case cases[] = {
      {"from the lean side, 30 px away", false, 0, {30, 0}, {-250, 0}, false, 30},
      {"nearer than 24 px: no push", false, 0, {20, 0}, {-250, 0}, false, 40},
      {"nearer than 24 px once the push has begun", false, 0, {20, 0}, {-250, 0}, true, 30},
      {"from the other side: no push", false, 0, {-30, 0}, {250, 0}, false, 40},
      {"a left-leaning stick from its left", true, 0, {-30, 0}, {250, 0}, false, -30},
      {"a left-leaning stick from its right: no push", true, 0, {30, 0}, {-250, 0}, false, -40},
      {"faster than the range: held at the far side", true, 0, {-30, 0}, {5000, 0}, false, 40},
      {"a turned lever from its other side", false, 10, {-30, 0}, {-250, 0}, false, 40 - 250 * std::cos(10 * DEG) / 25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    openLevers({variable("flip", "boolean", c.flip ? "1" : "0")});
    Lever* l = lever();
    if (c.rotation != 0) {
      // The loader turns the lever before its physics; turned here, the knob is placed again.
      l->setRotation(c.rotation);
      l->stickBody->setRotation((c.rotation + l->angle()) * DEG);
    }
    l->enableCollision = c.started;
    push(l, c.offset, c.velocity);
    EXPECT_NEAR(l->angle(), c.angle, 1e-9);
    EXPECT_TRUE(l->collided);
    game->clear();
  }
}

TEST_F(LeverTest, ALeverPushedPartWayCreepsBackOneDegreeATickOnceNothingTouchesIt) {
  // The hero rests beside the knob: while it touches, the stick stays where the push left it.
  open({{"Lever", 350, 420}, {"Hero", 390, 391}});
  Lever* l = lever();
  ticks(3);
  push(l, {30, 0}, {-500, 0});
  ASSERT_DOUBLE_EQ(l->angle(), 20);
  ticks(5);
  EXPECT_DOUBLE_EQ(l->angle(), 20);
  hero()->body->setPosition({600, 391});
  hero()->sensor->setPosition({600, 391});
  ticks(1);  // the touch ends with this step
  ticks(5);
  EXPECT_NEAR(l->angle(), 25, 1e-9);
  ticks(30);
  EXPECT_DOUBLE_EQ(l->angle(), 40);
  EXPECT_FALSE(l->isMoving);
  EXPECT_FALSE(l->flip());
}

TEST_F(LeverTest, PushedToSevenDegreesTheStickSnapsOverInTenTicksAndActivatesItsLinksOnArriving) {
  openLevers({""});
  Lever* l = lever();
  Counter* door = linkCounter(l);
  ticks(2);
  push(l, {30, 0}, {-825, 0});  // 40 - 33 = 7
  ticks(1);
  EXPECT_TRUE(l->isMoving);
  EXPECT_TRUE(l->enableHotUpdate());
  // Touching the knob during the snap does nothing.
  const double during = l->angle();
  push(l, {30, 0}, {5000, 0});
  EXPECT_DOUBLE_EQ(l->angle(), during);
  int arrived = -1;
  for (int i = 1; i <= 20 && arrived < 0; ++i) {
    ticks(1);
    if (!l->isMoving) arrived = i;
  }
  EXPECT_EQ(arrived, 10) << "the tween steps in the snap's tick and nine more; the next update arrives";
  EXPECT_DOUBLE_EQ(l->angle(), -40);
  EXPECT_TRUE(l->flip());
  EXPECT_EQ(door->calls, 1);
  ticks(1);
  EXPECT_FALSE(l->enableHotUpdate()) << "at rest again";
  // Back the other way: every switch activates once.
  pushOver(l);
  ticks(15);
  EXPECT_FALSE(l->flip());
  EXPECT_EQ(door->calls, 2);
}

TEST_F(LeverTest, AStickPushedOnlyToEightDegreesDoesNotSnap) {
  openLevers({""});
  Lever* l = lever();
  ticks(2);
  push(l, {30, 0}, {-800, 0});  // 40 - 32 = 8
  ticks(1);
  EXPECT_FALSE(l->isMoving);
}

TEST_F(LeverTest, AFlippedLeverStartsOnTheLeftAndItsFirstSwitchGoesRight) {
  openLevers({variable("flip", "boolean", "1")});
  Lever* l = lever();
  EXPECT_TRUE(l->flip());
  EXPECT_DOUBLE_EQ(l->angle(), -40);
  ticks(2);
  pushOver(l);
  ticks(15);
  EXPECT_FALSE(l->flip());
  EXPECT_DOUBLE_EQ(l->angle(), 40);
}

TEST_F(LeverTest, OfTwoPairedLeversThePushedOneSnapsBothAndOnlyItActivates) {
  for (int pushed : {0, 1}) {
    SCOPED_TRACE(pushed);
    openLevers({"", ""});
    Lever* a = lever(0);
    Lever* b = lever(1);
    pair(a, b);
    Counter* doorA = linkCounter(a);
    Counter* doorB = linkCounter(b);
    ASSERT_EQ(a->syncLever(), b);
    ASSERT_EQ(b->syncLever(), a);
    ticks(2);
    Lever* p = pushed == 0 ? a : b;
    push(p, {30, 0}, {-500, 0});
    EXPECT_DOUBLE_EQ(a->angle(), 20) << "one angle for both";
    EXPECT_DOUBLE_EQ(b->angle(), 20);
    pushOver(p);
    ticks(20);
    EXPECT_TRUE(a->flip());
    EXPECT_TRUE(b->flip());
    EXPECT_DOUBLE_EQ(a->angle(), -40);
    EXPECT_DOUBLE_EQ(b->angle(), -40);
    EXPECT_EQ(doorA->calls, pushed == 0 ? 1 : 0);
    EXPECT_EQ(doorB->calls, pushed == 1 ? 1 : 0);
    EXPECT_FALSE(a->syncMode || b->syncMode);
    game->clear();
  }
}

TEST_F(LeverTest, ALeverIsNeverItsOwnPairAndForgetsAPairWhoseLifeEnded) {
  openLevers({"", ""});
  Lever* a = lever(0);
  a->sync(a);
  EXPECT_EQ(a->syncLever(), nullptr);
  Lever* b = lever(1);
  a->sync(b);
  b->destructor();
  EXPECT_EQ(a->syncLever(), nullptr);
  ticks(2);
  pushOver(a);
  ticks(15);
  EXPECT_TRUE(a->flip());
}

}  // namespace
}  // namespace objects_test
