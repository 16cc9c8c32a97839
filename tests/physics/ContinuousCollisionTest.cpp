#include <cmath>
#include <string>

#include "PhysicsFixture.h"
#include "physics/PivotJoint.h"

namespace physics_test {
namespace {

constexpr double kTop = 500;         // top of the 35 px ground
constexpr double kThickness = 35;
constexpr double kHeroRadius = 29;

// A hero-sized ball dropped onto thin ground at a given speed, from one of 40 start phases spread
// over the distance the ball covers in one step.
struct Drop {
  double speed;
  bool flagged;
  Vec2 direction = {0, 1};
};

// Steps the drop; returns false as soon as the ball's centre is past the ground's top.
bool stayedAbove(const Drop& d, int phase, double* restY = nullptr) {
  Space space;
  space.setGravity({0, 980});
  BodyPtr ground = Body::create(BodyType::Static);
  ground->addBox(200000, kThickness, {0, kThickness / 2});
  ground->setPosition({0, kTop});
  space.add(ground);
  BodyPtr ball = Body::create();
  ball->addCircle(kHeroRadius, {}, Material::create(0, 1, 1, 1, 3));
  ball->setMass(6);
  ball->setContinuousCollision(d.flagged);
  double travel = d.speed * kStep;
  double gap = 5 + travel * phase / 40.0;  // distance left to the ground, along the path
  Vec2 touch = {0, kTop - kHeroRadius};
  ball->setPosition(touch - d.direction * gap);
  ball->setVelocity(d.direction * d.speed);
  space.add(ball);
  for (int i = 0; i < 90; ++i) {
    space.step(kStep);
    if (ball->position().y > kTop) return false;
  }
  if (restY) *restY = ball->position().y;
  return true;
}

TEST(ContinuousCollision, AFlaggedBallNeverPassesThinGroundAtAnySpeed) {
  const Vec2 slant = Vec2{1, 1} * (1 / std::sqrt(2.0));
  for (double speed : {2000.0, 2500.0, 3000.0, 4000.0, 5000.0, 6000.0, 7000.0, 8000.0}) {
    for (Vec2 direction : {Vec2{0, 1}, slant}) {
      for (int phase = 0; phase < 40; ++phase) {
        double rest = 0;
        ASSERT_TRUE(stayedAbove({speed, true, direction}, phase, &rest))
            << speed << " px/s, phase " << phase << ", direction x " << direction.x;
        EXPECT_NEAR(rest, kTop - kHeroRadius, 1.0) << speed << " px/s, phase " << phase;
      }
    }
  }
}

TEST(ContinuousCollision, AnUnflaggedBallPassesThinGroundWhenFast) {
  int through = 0;
  for (int phase = 0; phase < 40; ++phase) through += !stayedAbove({6000, false}, phase);
  EXPECT_GT(through, 10);  // the scene above tests what the flag adds
  for (int phase = 0; phase < 40; ++phase) EXPECT_TRUE(stayedAbove({1000, false}, phase));
}

using Swept = PhysicsFixture;

TEST_F(Swept, FlaggedBodiesStopAtWallsAndMovingPlatformsAndBoxesToo) {
  BodyPtr wall = Body::create(BodyType::Static);
  wall->addBox(20, 400);
  wall->setPosition({1000, 300});
  space.add(wall);
  BodyPtr ball = PhysicsFixture::ball({600, 300}, kHeroRadius);
  ball->setContinuousCollision(true);
  ball->setVelocity({7500, 0});
  space.setGravity({0, 0});
  // A driven platform rising toward a falling crate.
  BodyPtr lift = Body::create();
  lift->addBox(300, 20);
  lift->setAllowMovement(false);
  lift->setPosition({300, 800});
  lift->setVelocity({0, -150});
  space.add(lift);
  BodyPtr crate = Body::create();
  crate->addBox(40, 40);
  crate->setRotation(0.6);
  crate->setContinuousCollision(true);
  crate->setPosition({300, 300});
  crate->setVelocity({0, 6500});
  space.add(crate);
  for (int i = 0; i < 45; ++i) {
    run(1);
    ASSERT_LT(ball->position().x, 1000) << "step " << i;
    ASSERT_LT(crate->position().y, lift->position().y - 10) << "step " << i;  // above the lift's top
  }
  EXPECT_LT(ball->position().x, 990 - kHeroRadius + 1.5);
  EXPECT_LT(crate->velocity().y, 0);  // knocked back up, not through
}

PreAnswer fromAboveOnly(const PreReport& r) {
  return (r.normal.y < 0) == r.swapped ? PreAnswer::Accept : PreAnswer::Ignore;
}

TEST_F(Swept, IgnoredPairsSensorsAndUncollidingJointsAreCrossed) {
  const CallbackType kPlatform(2);
  BodyPtr platform = Body::create(BodyType::Static);
  platform->addBox(400, 12);
  platform->setPosition({500, 300});
  platform->addCallbackType(kPlatform);
  space.add(platform);
  space.addPreListener({InteractionKind::Collision, CallbackType::any(), kPlatform, PreHandler::function(&fromAboveOnly)});
  BodyPtr zone = Body::create(BodyType::Static);
  zone->addBox(400, 10).setSensor(true);
  zone->setPosition({500, 600});
  space.add(zone);
  BodyPtr hero = ball({500, 700}, kHeroRadius);
  hero->setContinuousCollision(true);
  hero->setVelocity({0, -2000});
  double highest = 1e9;
  for (int i = 0; i < 260; ++i) {
    run(1);
    highest = std::min(highest, hero->position().y);
  }
  EXPECT_LT(highest, 300 - 6 - kHeroRadius);  // up through the sensor and the one-way platform
  EXPECT_NEAR(hero->position().y, 300 - 6 - kHeroRadius, 1.0);  // and landed on the platform
  // A bar pinned to the hero without colliding with it does not stop it.
  BodyPtr bar = Body::create(BodyType::Kinematic);
  bar->addBox(400, 10);
  bar->setPosition({500, 100});
  space.add(bar);
  auto pin = PivotJoint::create(bar, hero, Vec2{500, 100});
  pin->setCollideBodies(false);
  pin->setMaxForce(0);
  space.add(pin);
  hero->setVelocity({0, -4000});
  run(4);
  EXPECT_LT(hero->position().y, 100 - 5 - kHeroRadius);
}

}  // namespace
}  // namespace physics_test
