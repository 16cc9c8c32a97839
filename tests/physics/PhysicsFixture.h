#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "physics/Body.h"
#include "physics/ConvexSplit.h"
#include "physics/Material.h"
#include "physics/Shape.h"
#include "physics/Space.h"

namespace physics_test {

using namespace physics;

constexpr double kStep = 1.0 / 45;

// A space with the game's gravity and iteration counts.
class PhysicsFixture : public ::testing::Test {
 protected:
  PhysicsFixture() {
    space.setGravity({0, 980});
    space.setVelocityIterations(10);
  }

  void run(int steps) {
    for (int i = 0; i < steps; ++i) space.step(kStep);
  }

  // A static body at the origin whose shapes are the convex split of `outline` (px).
  BodyPtr ground(const std::vector<Vec2>& outline, std::shared_ptr<Material> m = nullptr) {
    BodyPtr g = Body::create(BodyType::Static);
    ConvexSplit::Result r = ConvexSplit::split(outline);
    EXPECT_TRUE(r.ok);
    for (auto& piece : r.pieces) g->addPolygon(piece, m);
    space.add(g);
    return g;
  }

  BodyPtr ball(Vec2 at, double radius = 29, BodyType type = BodyType::Dynamic) {
    BodyPtr b = Body::create(type);
    b->addCircle(radius);
    b->setPosition(at);
    space.add(b);
    return b;
  }

  Space space;
};

}  // namespace physics_test
