#pragma once
#include <memory>

#include "physics/Material.h"

namespace script {

// Friction values of the hero, the box and the ground, and the one physics material of the
// ground (tile bodies of the ground materials, buttons, platforms, islands and clouds).
class Friction {
 public:
  static constexpr double GROUND_DYNAMIC_FRICTION = 1;
  static constexpr double GROUND_STATIC_FRICTION = 1;
  static constexpr double GROUND_ROLLING_FRICTION = 3;
  static constexpr double HERO_DYNAMIC_FRICTION = 1;
  static constexpr double HERO_STATIC_FRICTION = 1;
  static constexpr double HERO_ROLLING_FRICTION = 3;
  static constexpr double BOX_DYNAMIC_FRICTION = 0.1;
  static constexpr double BOX_ROLLING_FRICTION = 5;

  // Elasticity 0.05, dynamic and static friction 1, density 2, rolling friction 3: one instance
  // shared for the whole run (a change reaches every shape that uses it).
  static const std::shared_ptr<physics::Material>& GROUND();
};

}  // namespace script
