#pragma once
// Private to the physics layer.

struct cpArbiter;

namespace physics::detail {

// How touching surfaces act on each other, from the two shapes' materials: elasticity and the
// one friction the solver knows, chosen between static and dynamic friction by the sliding speed
// (before the solver runs), and rolling friction as an angular impulse against the bodies'
// relative spin (after it). Neither throws.
struct SurfaceResponse {
  static void beforeSolve(cpArbiter* arb) noexcept;
  static void afterSolve(cpArbiter* arb) noexcept;
};

}  // namespace physics::detail
