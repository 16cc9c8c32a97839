// The spring's throw and the pushable box, in a room of the test world: throws are asked of the
// spring as the spring rule asks them (the touching body and the first contact point).
#include <cmath>

#include "physics/Material.h"
#include "script/objects/ObjectsFixture.h"
#include "script/objects/gear/Box.h"
#include "script/objects/gear/Spring.h"
#include "tavik/platform/objects/BodyUserData.h"

namespace objects_test {
namespace {

using script::Box;
using script::Spring;

// The tests call springContact() themselves instead of letting bodies collide, so the contact
// point can be chosen exactly.
class SpringTest : public ObjectsTest {
 protected:
  // Opens a new level on every call, so a spring from an earlier call must not be used afterwards.
  // The variables are applied in the order they are written, which matters for angle and power.
  Spring* openSpring(const std::string& variables = "") {
    open({{"Spring", 300, 420, variables}});
    return find<Spring>();
  }
  // A free ball above the spring, in the space.
  physics::BodyPtr ball() {
    // Placed far from the spring, so that only a direct call can throw it. Its speed of 40 across
    // and 90 down tells the outcomes apart: a kept 90 means no throw, a kept 40 means that the
    // throw left the horizontal speed alone.
    physics::BodyPtr b = physics::Body::create(physics::BodyType::Dynamic);
    b->addCircle(10);
    b->setPosition({100, 100});
    b->setVelocity({40, 90});
    space().add(b);
    return b;
  }
  // A point given in the spring's own frame.
  physics::Vec2 onSpring(const Spring& s, double x, double y) { return s.body->localToWorld({x, y}); }
};

TEST_F(SpringTest, ItsBodyIsThePlateOnTheBaseTurnedByItsAngle) {
  Spring* s = openSpring();
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(s->body->shapes().size(), 2u);
  // The body is dynamic, but both its freedoms are off, so contacts can neither push nor turn it.
  EXPECT_EQ(s->body->type(), physics::BodyType::Dynamic);
  EXPECT_FALSE(s->body->allowMovement());
  EXPECT_FALSE(s->body->allowRotation());
  EXPECT_TRUE(s->body->hasCallbackType(script::CallbackTypes::SPRING));
  EXPECT_TRUE(s->enableUpdate);
  EXPECT_EQ(s->getEditorPreview()->shortName, "SpringSprite");
  // Returns left, right, top and bottom in the body's own frame. The starting values lie far
  // outside any vertex, so the first vertex replaces them all.
  auto extent = [](const physics::Shape& shape) {
    double l = 1e9, r = -1e9, t = 1e9, b = -1e9;
    for (physics::Vec2 v : shape.vertices()) {
      l = std::min(l, v.x), r = std::max(r, v.x), t = std::min(t, v.y), b = std::max(b, v.y);
    }
    return std::array<double, 4>{l, r, t, b};
  };
  // The plate is 64 px wide and 10 px high with its top face at y -33. The base below starts at
  // -23, where the plate ends, and reaches down to the origin.
  EXPECT_EQ(extent(*s->body->shapes()[0]), (std::array<double, 4>{-32, 32, -33, -23}));
  EXPECT_EQ(extent(*s->body->shapes()[1]), (std::array<double, 4>{-26, 26, -23, 0}));
  EXPECT_TRUE(s->clip->stopped);
  EXPECT_EQ(s->clip->currentFrame(), 1u) << "at rest";
  EXPECT_EQ(s->clip->totalFrames(), 44u);
}

// Setting the angle also writes the power: 875 for exactly 45 degrees to either side, 700 for the
// other angles tried. A power set earlier is therefore lost, so 750 followed by angle 0 gives 700,
// while the reverse order gives 750.
TEST_F(SpringTest, TheAngleSetsTheTurnThePictureAndThePowerAndPowerMustComeAfterIt) {
  struct Case {
    const char* name;
    std::string variables;
    std::int32_t power;
    double y;  // of the object (and body), which takes the picture's offset
  };
  const Case cases[] = {
      {"none", "", 700, 420},
      {"45", variable("angle", "number", "45"), 875, 420},
      {"-45", variable("angle", "number", "-45"), 875, 420},
      {"44.9", variable("angle", "number", "44.9"), 700, 420},
      {"22.5 lowers the spring 20 px", variable("angle", "number", "22.5"), 700, 440},
      {"-22.5", variable("angle", "number", "-22.5"), 700, 440},
      {"power before angle is reset", variable("power", "number", "750") + variable("angle", "number", "0"), 700, 420},
      {"power after angle stays", variable("angle", "number", "0") + variable("power", "number", "750"), 750, 420},
      {"power is a whole number", variable("power", "number", "750.9"), 750, 420},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Spring* s = openSpring(c.variables);
    EXPECT_EQ(s->power, c.power);
    EXPECT_DOUBLE_EQ(s->y(), c.y);
    EXPECT_DOUBLE_EQ(s->body->position().y, c.y);
    EXPECT_DOUBLE_EQ(s->clip->y(), 0) << "object, picture and body share one origin";
    // The body holds radians and the object degrees, hence the conversion before comparing.
    EXPECT_NEAR(s->body->rotation() * 180 / M_PI, s->angle(), 1e-9);
    game->clear();
  }
}

// An upright spring replaces only the vertical speed, so the ball keeps its 40 across. A tilted
// one replaces both parts: at 30 degrees the ball leaves with 700 * sin 30 = 350 across and 700 *
// cos 30, about 606, upwards, and its own 40 is gone.
TEST_F(SpringTest, AThrowGoesAlongTheAxisAtThePower) {
  struct Case {
    const char* name;
    std::string variables;
    double vx, vy;  // 40 is the ball's own horizontal speed
  };
  const Case cases[] = {
      {"upright: the horizontal speed stays", "", 40, -700},
      {"45 degrees: 875 px/s", variable("angle", "number", "45"), 875 * M_SQRT1_2, -875 * M_SQRT1_2},
      {"-45 degrees", variable("angle", "number", "-45"), -875 * M_SQRT1_2, -875 * M_SQRT1_2},
      {"30 degrees: 700 px/s along 30", variable("angle", "number", "30"), 350, -700 * std::cos(M_PI / 6)},
      {"power 500", variable("power", "number", "500"), 40, -500},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Spring* s = openSpring(c.variables);
    physics::BodyPtr b = ball();
    // The point is 5 px off the middle, and the throw still follows the spring's axis.
    s->springContact(*b, onSpring(*s, 5, -33));
    EXPECT_NEAR(b->velocity().x, c.vx, 1e-6);
    EXPECT_NEAR(b->velocity().y, c.vy, 1e-6);
    // A throw turns hot update on and starts the clip at frame 2, which is what plays the spring's
    // movement.
    EXPECT_TRUE(s->enableHotUpdate());
    EXPECT_FALSE(s->clip->stopped);
    EXPECT_EQ(s->clip->currentFrame(), 2u);
    game->clear();
  }
}

TEST_F(SpringTest, OnlyAPointOnThePlatesTopFaceThrows) {
  struct Case {
    const char* name;
    double x, y;  // in the spring's frame
    bool throws;
  };
  const Case cases[] = {
      {"the middle of the face", 0, -33, true},
      {"0.4 px below the face", 0, -32.6, true},
      {"0.6 px below the face", 0, -32.4, false},
      {"half a pixel above: halves round up", 0, -33.5, true},
      {"just above that", 0, -33.6, false},
      {"the face's right end", 32, -33, true},
      {"past it", 32.1, -33, false},
      {"the face's left end", -32, -33, true},
      {"the plate's side", 32, -28, false},
      {"the base", 26, -10, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Spring* s = openSpring();
    physics::BodyPtr b = ball();
    s->springContact(*b, onSpring(*s, c.x, c.y));
    // The exact comparison works because an upright spring sets the vertical speed to its power of
    // 700, while a ball that is not thrown keeps 90.
    EXPECT_EQ(b->velocity().y == -700, c.throws);
    EXPECT_EQ(s->enableHotUpdate(), c.throws);
    game->clear();
  }
  Spring* s = openSpring();
  physics::BodyPtr b = ball();
  s->springContact(*b, std::nullopt);
  EXPECT_DOUBLE_EQ(b->velocity().y, 90) << "a contact without a point";
}

TEST_F(SpringTest, ItThrowsAgainOnlyPastFrameTwentyAndRestsAtTheEndOfItsClip) {
  Spring* s = openSpring();
  physics::BodyPtr b = ball();
  const physics::Vec2 top = onSpring(*s, 0, -33);
  s->springContact(*b, top);
  ASSERT_DOUBLE_EQ(b->velocity().y, -700);
  // A speed that no throw gives, so that a refused contact can be told from a second throw.
  b->setVelocity({0, 50});
  // The frame is set by hand to test both sides of the limit without playing the clip.
  s->clip->setCurrentFrame(20);
  s->springContact(*b, top);
  EXPECT_DOUBLE_EQ(b->velocity().y, 50) << "not ready through frame 20";
  s->clip->setCurrentFrame(21);
  s->springContact(*b, top);
  EXPECT_DOUBLE_EQ(b->velocity().y, -700) << "ready from frame 21";
  // The new throw starts the clip again from frame 2 instead of letting it run on from 21.
  EXPECT_EQ(s->clip->currentFrame(), 2u);
  // 43 frames to the last, which stops the clip and hot update.
  ticks(42);
  // From frame 2, 42 steps lead to the last frame, 44. The clip still counts as running here and
  // stops within the next two ticks.
  EXPECT_FALSE(s->clip->stopped);
  ticks(2);
  EXPECT_TRUE(s->clip->stopped);
  EXPECT_EQ(s->clip->currentFrame(), 44u);
  EXPECT_FALSE(s->enableHotUpdate());
  b->setVelocity({0, 50});
  s->springContact(*b, top);
  EXPECT_DOUBLE_EQ(b->velocity().y, -700) << "a stopped clip is ready";
}

// The point lies in the middle of the top face, so only the kind of body can be the reason for
// refusing the throw.
TEST_F(SpringTest, BodiesThatContactsCannotMoveAreNotThrown) {
  Spring* s = openSpring();
  for (auto [type, movable] : {std::pair{physics::BodyType::Kinematic, true}, {physics::BodyType::Static, true},
                               {physics::BodyType::Dynamic, false}}) {
    physics::BodyPtr b = physics::Body::create(type);
    b->addBox(20, 20);
    b->setAllowMovement(movable);
    s->springContact(*b, onSpring(*s, 0, -33));
    EXPECT_DOUBLE_EQ(b->velocity().y, 0);
  }
  // One spring serves all three bodies, so a throw of any of them would have left its clip
  // running.
  EXPECT_TRUE(s->clip->stopped) << "nothing was thrown";
  EXPECT_FALSE(s->enableHotUpdate());
}

// ---- box ----

using BoxTest = ObjectsTest;

// The shape is a square of 68 px with 3 px cut off each corner.
TEST_F(BoxTest, IsAHeavyOctagonOfItsOwnMaterialThatPressesAndSwitches) {
  open({{"Box", 300, 386}});
  Box* box = find<Box>();
  ASSERT_NE(box, nullptr);
  ASSERT_EQ(box->body->shapes().size(), 1u);
  const std::vector<physics::Vec2> corners = {{-34, -31}, {-31, -34}, {31, -34}, {34, -31},
                                              {34, 31},   {31, 34},   {-31, 34}, {-34, 31}};
  // Each corner is searched for among all the vertices, so their order does not matter. Together
  // with the count of 8 below, this leaves no room for an extra vertex.
  for (physics::Vec2 c : corners) {
    bool found = false;
    for (physics::Vec2 v : box->body->shapes()[0]->vertices()) found = found || (v.x == c.x && v.y == c.y);
    EXPECT_TRUE(found) << c.x << "," << c.y;
  }
  EXPECT_EQ(box->body->shapes()[0]->vertices().size(), 8u);
  EXPECT_DOUBLE_EQ(box->body->mass(), 6);
  EXPECT_TRUE(box->body->isSimulated());
  EXPECT_TRUE(box->body->hasCallbackType(script::CallbackTypes::BOX));
  EXPECT_TRUE(box->body->hasCallbackType(script::CallbackTypes::CAN_SWITCH));
  EXPECT_TRUE(tavik::body_data::has(*box->body, tavik::body_data::FOR_PUSHING));
  const physics::Material& m = *box->body->shapes()[0]->material();
  EXPECT_EQ(m.elasticity(), 0);
  EXPECT_DOUBLE_EQ(m.staticFriction(), 0.1);
  EXPECT_DOUBLE_EQ(m.dynamicFriction(), 0.1);
  EXPECT_DOUBLE_EQ(m.rollingFriction(), 5);
  EXPECT_EQ(box->sortingPriority, 1u);
  EXPECT_DOUBLE_EQ(box->editorPivot.y, 2);
  EXPECT_EQ(box->getEditorPreview()->shortName, "BoxSprite");
  EXPECT_TRUE(box->enableTweener);
  EXPECT_TRUE(box->solidOnOneWayPlatforms());
  ticks(20);
  // The box's lower edge is 34 px below its origin, so at 386 it stands on the floor at 420 from
  // the start and should hardly move.
  EXPECT_NEAR(box->y(), 386, 1) << "resting on the floor";
}

// The two switches are independent: one covers static and dynamic friction, the other rolling
// friction.
TEST_F(BoxTest, EachFrictionSwitchWritesOnlyWhenItChangesAndRestoresTheFrictionsOfItsMaking) {
  open({{"Box", 300, 386}});
  Box* box = find<Box>();
  // This reference is read through the whole test, so the switches have to write into this very
  // material and not give the shape a new one.
  const physics::Material& m = *box->body->shapes()[0]->material();
  box->setLockFriction(true);
  // Locking twice must not take the zeros of the first lock for the values to restore, or
  // unlocking would leave the box without friction.
  box->setLockFriction(true);
  EXPECT_EQ(m.staticFriction(), 0);
  EXPECT_EQ(m.dynamicFriction(), 0);
  EXPECT_DOUBLE_EQ(m.rollingFriction(), 5);
  box->setLockFriction(false);
  EXPECT_DOUBLE_EQ(m.staticFriction(), 0.1);
  EXPECT_DOUBLE_EQ(m.dynamicFriction(), 0.1);
  // A switch already off leaves the material alone, even one changed since.
  box->body->shapes()[0]->material()->setRollingFriction(2);
  box->setLockRollingFriction(false);
  EXPECT_DOUBLE_EQ(m.rollingFriction(), 2);
  box->setLockRollingFriction(true);
  EXPECT_EQ(m.rollingFriction(), 0);
  box->setLockRollingFriction(false);
  // Unlocking brings back the 5 the box was made with, not the 2 written by hand before the lock.
  EXPECT_DOUBLE_EQ(m.rollingFriction(), 5);
}

}  // namespace
}  // namespace objects_test
