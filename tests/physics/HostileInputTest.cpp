// Numbers that the solver would abort on or overflow with: each is refused with the layer's error or
// clamped to its range, and the space then steps on with every body's state finite.
#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "PhysicsFixture.h"
#include "physics/Limits.h"
#include "physics/PivotJoint.h"
#include "runtime/Errors.h"

namespace physics_test {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Finite, so a check for NaN and infinity alone lets it through, yet its square overflows to
// infinity.
constexpr double kHuge = 1e308;
// Greater than zero, so a sign check passes it, but its reciprocal overflows to infinity.
constexpr double kDenormal = std::numeric_limits<double>::denorm_min();

// A floor, a ball resting on it, a box beside it and a free pendulum.
struct Scene {
  Space space;
  BodyPtr floor;
  BodyPtr ball;
  BodyPtr box;
  BodyPtr bob;
  std::shared_ptr<PivotJoint> pin;

  // Everything starts in place: the floor's top is at 500, the ball's bottom at 471 + 29 = 500,
  // the box's at 480 + 20 = 500, and the bob hangs 50 px straight below its pivot.
  Scene() {
    space.setGravity({0, 980});
    floor = Body::create(BodyType::Static);
    floor->addBox(2000, 40, {0, 20});
    floor->setPosition({500, 500});
    space.add(floor);
    ball = Body::create();
    ball->addCircle(29);
    ball->setPosition({500, 471});
    space.add(ball);
    box = Body::create();
    box->addBox(40, 40);
    box->setPosition({600, 480});
    space.add(box);
    bob = Body::create();
    bob->addCircle(10);
    bob->setPosition({300, 300});
    space.add(bob);
    pin = PivotJoint::create(space.groundBody(), bob, Vec2{300, 250});
    space.add(pin);
  }

  void steps(int n) {
    for (int i = 0; i < n; ++i) space.step(kStep);
  }
};

bool finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

struct Case {
  std::string name;
  std::function<void(Scene&)> act;  // the hostile input, with its own checks
};

std::shared_ptr<Material> frictions(double dynamic, double stat, double rolling) {
  return Material::create(0, dynamic, stat, 1, rolling);
}

// Each `act` runs on a settled scene, and the test then steps on and checks that all state is
// finite, so a case needs expectations of its own only for the exact refusal or clamp. The array
// must stand above the instantiation, which reads it during static initialisation.
const Case kCases[] = {
    {"PivotAtNaN", [](Scene& s) {
       EXPECT_THROW(PivotJoint::create(s.space.groundBody(), s.ball, Vec2{kNaN, 0}), runtime::ArgumentError);
     }},
    {"PivotAtInfinity", [](Scene& s) {
       EXPECT_THROW(PivotJoint::create(s.space.groundBody(), s.ball, Vec2{0, kInf}), runtime::ArgumentError);
       EXPECT_THROW(PivotJoint::create(s.space.groundBody(), s.ball, Vec2{-kInf, 0}), runtime::ArgumentError);
     }},
    {"PivotAnchorsNotFinite", [](Scene& s) {
       EXPECT_THROW(PivotJoint::create(s.ball, s.box, Vec2{kNaN, 0}, Vec2{}), runtime::ArgumentError);
       EXPECT_THROW(PivotJoint::create(s.ball, s.box, Vec2{}, Vec2{0, -kInf}), runtime::ArgumentError);
       // A finite anchor out of range is refused at creation, whereas the setters in the next case
       // clamp it.
       EXPECT_THROW(PivotJoint::create(s.ball, s.box, Vec2{kHuge, 0}, Vec2{}), runtime::ArgumentError);
       // A joint needs two different bodies.
       EXPECT_THROW(PivotJoint::create(s.ball, s.ball, Vec2{}, Vec2{}), runtime::ArgumentError);
     }},
    {"PivotAnchorSetters", [](Scene& s) {
       Vec2 before = s.pin->anchorA();
       // A setter does not throw: a point with one non-finite coordinate is dropped whole and the
       // old anchor stays, although the other coordinate was fine.
       s.pin->setAnchorA({kNaN, 1});
       s.pin->setAnchorB({1, kInf});
       EXPECT_EQ(s.pin->anchorA(), before);
       s.pin->setAnchorA({kHuge, -kHuge});
       EXPECT_EQ(s.pin->anchorA(), (Vec2{Limits::kMaxCoordinate, -Limits::kMaxCoordinate}));
     }},
    {"PivotBetweenBodiesThatNeitherMoves", [](Scene& s) {
       // Neither end can move, so dividing by the sum of their inverse masses would be dividing by
       // zero. The second joint reaches the same state later, after it has been added, and by two
       // different routes.
       s.space.add(PivotJoint::create(s.space.groundBody(), s.floor, Vec2{500, 500}));
       auto driven = PivotJoint::create(s.ball, s.box, Vec2{550, 475});
       s.space.add(driven);
       s.ball->setAllowMovement(false);
       s.box->setType(BodyType::Kinematic);
       s.steps(5);
       s.box->setType(BodyType::Dynamic);  // acts again
     }},
    {"DensityInfinite", [](Scene& s) {
       auto m = Material::create(0, 1, 1, kInf);
       // An infinite density is clamped, unlike an infinite coordinate, which is refused.
       EXPECT_EQ(m->density(), Limits::kMaxDensity);
       s.ball->shapes()[0]->setMaterial(m);
       EXPECT_LE(s.ball->mass(), Limits::kMaxMass);
     }},
    {"DensityWhoseMassOverflows", [](Scene& s) {
       // Set through the material the shape already holds, so the body's mass and moment have to
       // follow without a call on the body.
       s.box->shapes()[0]->material()->setDensity(1e300);
       EXPECT_TRUE(std::isfinite(s.box->mass()));
       EXPECT_TRUE(std::isfinite(s.box->moment()));
     }},
    {"CircleWhoseAreaOverflows", [](Scene& s) {
       // The radius itself is finite, but its square would be 1e400, beyond the range of a double.
       EXPECT_THROW(s.box->addCircle(1e200), runtime::ArgumentError);
       EXPECT_THROW(s.box->addCircle(kInf), runtime::ArgumentError);
       EXPECT_THROW(s.box->addCircle(kNaN), runtime::ArgumentError);
       EXPECT_THROW(s.box->addCircle(5, {kHuge, 0}), runtime::ArgumentError);
       BodyPtr giant = Body::create();
       // The largest radius with the largest density is still accepted; only the resulting mass is
       // capped.
       giant->addCircle(Limits::kMaxCoordinate, {}, Material::create(0, 1, 1, Limits::kMaxDensity));
       giant->setPosition({500, -2e7});
       s.space.add(giant);
       EXPECT_EQ(giant->mass(), Limits::kMaxMass);
     }},
    {"CircleOfNoSize", [](Scene& s) {
       EXPECT_THROW(s.box->addCircle(0), runtime::ArgumentError);
       EXPECT_THROW(s.box->addCircle(-3), runtime::ArgumentError);
       BodyPtr speck = Body::create();
       // The square of 1e-300 underflows to 0, so the mass computed from the area would be 0
       // without the lower limit.
       speck->addCircle(1e-300);
       speck->setPosition({500, 400});
       s.space.add(speck);
       EXPECT_GE(speck->mass(), Limits::kMinMass);
     }},
    {"PolygonPointsNotFinite", [](Scene& s) {
       std::vector<Vec2> far = {{0, 0}, {kHuge, 0}, {0, 10}};
       std::vector<Vec2> nan = {{0, 0}, {10, kNaN}, {0, 10}};
       EXPECT_THROW(s.box->addPolygon(far), runtime::ArgumentError);
       EXPECT_THROW(s.box->addPolygon(nan), runtime::ArgumentError);
       EXPECT_THROW(s.box->addBox(kNaN, 10), runtime::ArgumentError);
       EXPECT_THROW(s.box->addBox(10, kInf), runtime::ArgumentError);
     }},
    {"FrictionInfiniteOnBothSides", [](Scene& s) {
       s.floor->setMaterial(frictions(kInf, kInf, 0));
       s.ball->setMaterial(frictions(kInf, kInf, 0));
       s.box->setMaterial(frictions(kInf, kInf, 0));
       EXPECT_EQ(s.ball->shapes()[0]->material()->dynamicFriction(), Limits::kMaxFriction);
       // Ball and box are driven toward each other along the floor, so the clamped friction is
       // really used in the steps that follow.
       s.ball->setVelocity({300, 0});
       s.box->setVelocity({-300, 0});
     }},
    {"FrictionInfiniteAgainstNone", [](Scene& s) {
       // Infinity times 0 is NaN, so combining the two sides by a product would spoil the contact
       // if the infinity were kept.
       s.floor->setMaterial(frictions(kInf, kInf, kInf));
       s.ball->setMaterial(frictions(0, 0, 0));
       s.ball->setVelocity({300, 0});
     }},
    {"RollingFrictionInfiniteOnBothSides", [](Scene& s) {
       s.floor->setMaterial(frictions(1, 1, kInf));
       s.ball->setMaterial(frictions(1, 1, kInf));
       // The spin gives the rolling friction something to brake.
       s.ball->setAngularVelocity(10);
     }},
    {"ElasticityInfinite", [](Scene& s) {
       s.ball->shapes()[0]->material()->setElasticity(kInf);
       EXPECT_EQ(s.ball->shapes()[0]->material()->elasticity(), 1.0);
     }},
    {"PositionHuge", [](Scene& s) {
       s.ball->setPosition({kHuge, -kHuge});
       EXPECT_EQ(s.ball->position(), (Vec2{Limits::kMaxCoordinate, -Limits::kMaxCoordinate}));
       // The floor leaves too, so the box loses its support and falls during the remaining steps.
       s.floor->setPosition({kHuge, kHuge});
       // NaN in one coordinate leaves the earlier, clamped position in place.
       s.ball->setPosition({kNaN, 0});
       EXPECT_EQ(s.ball->position().x, Limits::kMaxCoordinate);
     }},
    {"VelocityHuge", [](Scene& s) {
       s.ball->setVelocity({kHuge, -kHuge});
       // Each axis is clamped on its own and keeps its sign, so the speed along a diagonal can
       // exceed `kMaxSpeed`.
       EXPECT_EQ(s.ball->velocity(), (Vec2{Limits::kMaxSpeed, -Limits::kMaxSpeed}));
       s.box->setVelocity({0, kHuge});
       s.box->setAngularVelocity(-kHuge);
       s.ball->setVelocity({kInf, 0});
       EXPECT_EQ(s.ball->velocity().x, Limits::kMaxSpeed);
     }},
    {"RotationHuge", [](Scene& s) {
       s.box->setRotation(kHuge);
       s.box->setRotation(kInf);
       // Only finiteness is pinned here, not which angle results.
       EXPECT_TRUE(std::isfinite(s.box->rotation()));
     }},
    {"GravityHuge", [](Scene& s) {
       s.space.setGravity({-kHuge, kHuge});
       EXPECT_EQ(s.space.gravity(), (Vec2{-Limits::kMaxAcceleration, Limits::kMaxAcceleration}));
       s.space.setGravity({kNaN, 0});
       // y would be 0 if the finite half of the vector had been taken, so this shows that the
       // whole vector is dropped.
       EXPECT_EQ(s.space.gravity().y, Limits::kMaxAcceleration);
     }},
    {"MassHuge", [](Scene& s) {
       s.box->setMass(kHuge);
       EXPECT_EQ(s.box->mass(), Limits::kMaxMass);
       s.box->setVelocity({-Limits::kMaxSpeed, 0});  // into the ball
       s.bob->setMass(kHuge);
       // The heaviest bob at full speed strains the pivot joint, while box and ball strain a
       // contact.
       s.bob->setVelocity({Limits::kMaxSpeed, Limits::kMaxSpeed});
     }},
    {"MassTiny", [](Scene& s) {
       s.ball->setMass(kDenormal);
       // The lower limit keeps the reciprocal of the mass finite.
       EXPECT_EQ(s.ball->mass(), Limits::kMinMass);
       s.box->setMass(Limits::kMaxMass);
       s.box->setVelocity({-1000, 0});
       s.ball->setMass(kInf);
       EXPECT_EQ(s.ball->mass(), Limits::kMaxMass);
     }},
    {"StepDenormalThenNormal", [](Scene& s) {
       // The step count tells a refused step from one that was taken, since a refusal raises no
       // error.
       std::uint64_t before = s.space.stepCount();
       s.space.step(kDenormal);
       s.space.step(1e-9);
       EXPECT_EQ(s.space.stepCount(), before);  // too short to take
       // The jump from shortest to longest and back tests whatever one step hands on to the next.
       s.space.step(Limits::kMinStep);
       s.space.step(Limits::kMaxStep);  // the longest step after the shortest
       s.space.step(Limits::kMinStep);
     }},
    {"StepNotFiniteOrHuge", [](Scene& s) {
       std::uint64_t before = s.space.stepCount();
       s.space.step(kNaN);
       s.space.step(kInf);
       s.space.step(-kInf);
       // Time does not run backwards: a negative step is ignored like a non-finite one.
       s.space.step(-1);
       EXPECT_EQ(s.space.stepCount(), before);
       s.space.step(kHuge);  // advances kMaxStep
       EXPECT_EQ(s.space.stepCount(), before + 1);
     }},
    {"EverythingAtTheEdgeAtOnce", [](Scene& s) {
       s.space.setGravity({Limits::kMaxAcceleration, Limits::kMaxAcceleration});
       for (const BodyPtr& b : {s.ball, s.box, s.bob}) {
         b->setMaterial(Material::create(1, Limits::kMaxFriction, Limits::kMaxFriction, Limits::kMaxDensity,
                                         Limits::kMaxFriction));
         b->setVelocity({Limits::kMaxSpeed, -Limits::kMaxSpeed});
         b->setAngularVelocity(Limits::kMaxAngularSpeed);
       }
       s.floor->setMaterial(Material::create(1, Limits::kMaxFriction, 0, 0, Limits::kMaxFriction));
       // Set after the materials, so the lightest ball meets a box of the greatest density.
       s.ball->setMass(Limits::kMinMass);
       // Even `i` takes the shortest step and odd `i` the longest, ten of each in turn.
       for (int i = 0; i < 20; ++i) s.space.step(i % 2 ? Limits::kMaxStep : Limits::kMinStep);
     }},
};

class HostileInput : public ::testing::TestWithParam<Case> {};

// A fresh scene per case keeps one case's damage from another. The 10 steps before `act` let
// contacts and the joint settle; the 120 after it, about 2.7 s, give a bad number time to spread.
TEST_P(HostileInput, IsRefusedOrClampedAndTheSpaceStepsOn) {
  Scene scene;
  scene.steps(10);
  GetParam().act(scene);
  scene.steps(120);
  // Goes through the space's own list, so that bodies a case added, such as the giant and the
  // speck, are checked too.
  for (const BodyPtr& b : scene.space.bodies()) {
    EXPECT_TRUE(finite(b->position()));
    EXPECT_TRUE(finite(b->velocity()));
    EXPECT_TRUE(std::isfinite(b->rotation()));
    EXPECT_TRUE(std::isfinite(b->angularVelocity()));
  }
}

INSTANTIATE_TEST_SUITE_P(Numbers, HostileInput, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

}  // namespace
}  // namespace physics_test
