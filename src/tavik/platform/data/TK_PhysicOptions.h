#pragma once
#include <cstdint>

#include "physics/Vec2.h"

namespace tavik {

// Settings of the physics world: gravity (px/s², y down), iteration counts and the seconds one
// step advances. A game subclasses it and sets its values in its constructor.
class TK_PhysicOptions {
 public:
  explicit TK_PhysicOptions(double gravityX = 0, double gravityY = 980, double positionIterations = 10,
                            double velocityIterations = 10, double deltaTime = 1.0 / 60);
  virtual ~TK_PhysicOptions() = default;

  // A new vector on every read, owned by the reader.
  physics::Vec2 gravity() const { return {static_cast<double>(gravityX), static_cast<double>(gravityY)}; }

  std::int32_t gravityX;
  std::int32_t gravityY;
  std::uint32_t positionIterations;
  std::uint32_t velocityIterations;
  double deltaTime;
};

}  // namespace tavik
