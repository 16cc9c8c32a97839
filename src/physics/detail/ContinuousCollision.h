#pragma once
// Private to the physics layer.
#include <chipmunk/chipmunk.h>

namespace physics {
class Body;
}  // namespace physics

namespace physics::detail {

// The swept test of bodies flagged for continuous collision. The solver moves every body before it
// looks for contacts, so a fast body can leave a thin shape behind it within one step. A flagged
// body moves as usual; then, when one of its shapes' centres (a polygon's centroid) has crossed into
// a static or kinematic shape on the way, the body goes back along its path to just past where that
// shape's sweep circle first touched, so that the solver sees the contact in this very step. Other
// bodies keep the solver's own position update and pay nothing.
struct ContinuousCollision {
  // A body's position update in the solver (installed by Body::setContinuousCollision).
  static void updatePosition(cpBody* body, cpFloat dt) noexcept;

 private:
  struct Sweep;
  static void onCrossing(cpShape* shape, cpVect point, cpVect normal, cpFloat alpha, void* sweep) noexcept;
  // Whether the solver lets the swept body through the other one anyway.
  static bool passes(const Sweep& sweep, const Body& other) noexcept;
};

}  // namespace physics::detail
