#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "physics/Body.h"
#include "physics/ConvexSplit.h"
#include "physics/Material.h"
#include "physics/Shape.h"
#include "physics/Space.h"

namespace physics_test {

using namespace physics;

constexpr double kStep = 1.0 / 45;

// Bit pattern of every body's state, folded into one number; bodies in the order of their user
// data's `kind` (give every body its own).
inline std::uint64_t stateHash(const Space& s) {
  std::uint64_t h = 1469598103934665603ull;
  auto mix = [&](double v) {
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    h = (h ^ bits) * 1099511628211ull;
  };
  std::vector<const Body*> all;
  for (auto& b : s.bodies()) all.push_back(b.get());
  std::sort(all.begin(), all.end(), [](const Body* a, const Body* b) { return a->userData().kind < b->userData().kind; });
  for (const Body* b : all) {
    mix(b->position().x), mix(b->position().y), mix(b->rotation());
    mix(b->velocity().x), mix(b->velocity().y), mix(b->angularVelocity());
  }
  return h;
}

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
