#include <cmath>
#include <numbers>

#include "PhysicsFixture.h"

namespace physics_test {
namespace {

const std::vector<Vec2> kFloor = {{0, 500}, {1000, 500}, {1000, 560}, {0, 560}};

using Bodies = PhysicsFixture;

TEST_F(Bodies, ABodyThatMayNotMoveIsDrivenByItsVelocityAlone) {
  ground(kFloor);
  BodyPtr lift = Body::create();
  lift->addBox(140, 32, {0, 16});
  lift->setPosition({300, 300});
  lift->setAllowMovement(false);
  space.add(lift);
  BodyPtr rider = ball({300, 260}, 10);
  lift->setVelocity({45, 0});
  run(45);
  EXPECT_NEAR(lift->position().x, 345, 1e-9);  // 45 px/s for one second, no gravity
  EXPECT_NEAR(lift->position().y, 300, 1e-9);
  EXPECT_NEAR(rider->position().y, 290, 1.0);  // carried, not pushed down
  // Driven bodies still report contacts with static and with other driven bodies.
  lift->setVelocity({0, 0});
  lift->setPosition({500, 480});  // its lower half inside the floor
  BodyPtr bat = Body::create();
  bat->addCircle(30);
  bat->setAllowMovement(false);
  bat->setPosition({560, 470});
  space.add(bat);
  run(2);
  auto touching = lift->interactions();
  ASSERT_EQ(touching.size(), 2u);
  EXPECT_FALSE(touching[0].contacts.empty());
  // Allowed to move again, it falls and keeps its mass.
  lift->setAllowMovement(true);
  EXPECT_TRUE(lift->isSimulated());
  lift->setPosition({800, 100});
  double y = lift->position().y;
  run(10);
  EXPECT_GT(lift->position().y, y + 10);
  EXPECT_NEAR(lift->mass(), 140 * 32, 1e-6);
}

TEST_F(Bodies, ABodyThatMayNotRotateKeepsTheSpinSetOnIt) {
  ground({{0, 400}, {1000, 700}, {0, 700}});  // a slope
  BodyPtr box = Body::create();
  box->addBox(40, 40);
  box->setAllowRotation(false);
  box->setPosition({300, 400});
  space.add(box);
  run(60);
  EXPECT_EQ(box->rotation(), 0.0);  // slid down the slope without tipping
  box->setAngularVelocity(2);
  run(45);
  EXPECT_NEAR(box->angularVelocity(), 2, 1e-9);
  EXPECT_NEAR(box->rotation(), 2, 1e-9);
}

TEST_F(Bodies, FixedMassOverridesDensityAndDensityChangesReachTheBody) {
  auto m = Material::create(0, 1, 1, 2);
  BodyPtr fixed = Body::create();
  fixed->addCircle(29, {}, m);
  fixed->setMass(6);
  BodyPtr free = Body::create();
  free->addCircle(10, {}, m);
  space.add(free);
  EXPECT_EQ(fixed->mass(), 6);
  EXPECT_NEAR(fixed->moment(), 6 * 29 * 29 / 2.0, 1e-6);
  EXPECT_NEAR(free->mass(), 2 * std::numbers::pi * 100, 1e-6);
  m->setDensity(1);
  EXPECT_EQ(fixed->mass(), 6);
  EXPECT_NEAR(free->mass(), std::numbers::pi * 100, 1e-6);
  fixed->setMass(0);  // back to density
  EXPECT_NEAR(fixed->mass(), std::numbers::pi * 29 * 29, 1e-6);
}

TEST_F(Bodies, MaterialChangesActWhileTheBodyIsInTheSpace) {
  auto slope = Material::create(0, 1, 1);
  ground({{0, 400}, {1000, 600}, {0, 600}}, slope);
  auto grip = Material::create(0, 1, 1);
  BodyPtr box = Body::create();
  box->addBox(40, 40, {}, grip);
  box->setPosition({300, 440});
  space.add(box);
  run(60);
  Vec2 rest = box->position();
  run(45);
  EXPECT_NEAR(box->position().x, rest.x, 0.5);  // static friction holds it
  grip->setStaticFriction(0);
  grip->setDynamicFriction(0);
  run(45);
  EXPECT_GT(box->position().x, rest.x + 50);  // now it slides down
}

TEST_F(Bodies, ConvertsBetweenWorldPointsAndTheBodyFrame) {
  BodyPtr b = Body::create();
  b->addCircle(5, {0, -25});  // centre of mass off the origin
  b->setPosition({100, 100});
  b->setRotation(std::numbers::pi / 2);  // a quarter turn clockwise on screen
  EXPECT_NEAR(b->position().x, 100, 1e-9);  // turned about its origin
  EXPECT_NEAR(b->position().y, 100, 1e-9);
  Vec2 w = b->localToWorld({10, 0});
  EXPECT_NEAR(w.x, 100, 1e-9);
  EXPECT_NEAR(w.y, 110, 1e-9);
  Vec2 knob = b->localToWorld({0, -25});
  EXPECT_NEAR(knob.x, 125, 1e-9);
  EXPECT_NEAR(knob.y, 100, 1e-9);
  Vec2 back = b->worldToLocal({123, 45});
  Vec2 again = b->localToWorld(back);
  EXPECT_NEAR(again.x, 123, 1e-9);
  EXPECT_NEAR(again.y, 45, 1e-9);
}

TEST_F(Bodies, StaticBodiesAndShapesChangedInTheSpaceTakePart) {
  BodyPtr wall = Body::create(BodyType::Static);
  wall->addBox(100, 20);
  wall->setPosition({0, -1000});
  space.add(wall);
  BodyPtr b = ball({300, 300}, 10);
  wall->setPosition({300, 400});  // moved under the ball
  run(45);
  EXPECT_NEAR(b->position().y, 380, 1.0);
  b->addCircle(10, {0, 15});  // a second shape while in the space
  b->setPosition({300, 300});
  run(45);
  EXPECT_LT(b->position().y, 370);  // rests on the lower circle now
  EXPECT_THROW(b->addPolygon(std::vector<Vec2>{{0, 0}, {1, 1}, {2, 2}}), runtime::ArgumentError);
  EXPECT_THROW(b->addCircle(0), runtime::ArgumentError);
}

TEST(CallbackTypes, OnlySixtyFourFit) {
  EXPECT_THROW(CallbackType(64), runtime::RangeError);
  EXPECT_EQ(CallbackType(63).mask(), 1ull << 63);
  BodyPtr b = Body::create();
  b->addCallbackType(CallbackType(3));
  b->addCallbackType(CallbackType(5));
  b->removeCallbackType(CallbackType(3));
  EXPECT_FALSE(b->hasCallbackType(CallbackType(3)));
  EXPECT_TRUE(b->hasCallbackType(CallbackType(5)));
  EXPECT_TRUE(b->hasCallbackType(CallbackType::any()));
}

TEST(ComposedBodies, ManyPiecesWeighAsTheirWholeAndADensityChangeReachesThemOnce) {
  // 20 x 20 cells of 10 px against one 200 px box around the same centre.
  auto m = Material::create(0, 1, 1, 2);
  BodyPtr cells = Body::create();
  for (int i = 0; i < 400; ++i) cells->addBox(10, 10, {5.0 + 10 * (i % 20), 5.0 + 10 * (i / 20)}, m);
  BodyPtr whole = Body::create();
  whole->addBox(200, 200, {100, 100}, Material::create(0, 1, 1, 2));
  EXPECT_NEAR(cells->mass(), whole->mass(), 1e-6);
  EXPECT_NEAR(cells->centreOfMass().x, 100, 1e-9);
  EXPECT_NEAR(cells->centreOfMass().y, 100, 1e-9);
  // Each cell turns about its own centre as well: the sum of the parts equals the whole.
  EXPECT_NEAR(cells->moment() / whole->moment(), 1.0, 1e-9);
  m->setDensity(1);
  EXPECT_NEAR(cells->mass(), whole->mass() / 2, 1e-6);
  cells->setMaterial(Material::create(0, 1, 1, 0));  // no density: weighed by area
  EXPECT_NEAR(cells->mass(), 200 * 200, 1e-6);
}

TEST_F(Bodies, InteractionsCanBeWalkedInPlace) {
  ground(kFloor);
  BodyPtr a = ball({300, 471});
  BodyPtr b = ball({356, 471});  // overlapping a a little
  run(3);
  std::vector<Interaction> copied = a->interactions();
  ASSERT_EQ(copied.size(), 2u);
  std::size_t seen = 0;
  a->forEachInteraction([&](const InteractionView& v) {
    ASSERT_LT(seen, copied.size());
    const Interaction& c = copied[seen++];
    EXPECT_EQ(v.other, c.other);
    EXPECT_EQ(v.kind, c.kind);
    ASSERT_EQ(v.contacts.size(), c.contacts.size());
    std::size_t i = 0;
    for (Contact contact : v.contacts) {
      EXPECT_EQ(contact.normal, c.contacts[i].normal);
      EXPECT_EQ(contact.point, c.contacts[i].point);
      ++i;
    }
  });
  EXPECT_EQ(seen, 2u);
  // Seen from the other body, the normals turn round.
  b->forEachInteraction([&](const InteractionView& v) {
    if (v.other != a.get()) return;
    ASSERT_FALSE(v.contacts.empty());
    EXPECT_LT(v.contacts[0].normal.x, -0.9);
  });
}

}  // namespace
}  // namespace physics_test
