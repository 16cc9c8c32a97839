#pragma once
#include "physics/Vec2.h"

namespace physics {

// One contact point of an interaction, copied during the step.
struct Contact {
  Vec2 point;                // world position, px (midway between the two surfaces)
  Vec2 normal;               // unit normal, from the first body of the report toward the second
  double penetration = 0.0;  // overlap depth in px: positive when the shapes overlap
};

}  // namespace physics
