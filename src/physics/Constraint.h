#pragma once
#include <cstddef>
#include <memory>

#include "physics/Body.h"

struct cpConstraint;

namespace physics {

class Space;

// A link between two bodies (held by std::shared_ptr; it keeps both bodies alive). A constraint
// added to a space acts while both its bodies are in that space and one of them is simulated, and
// rests otherwise.
class Constraint {
 public:
  virtual ~Constraint();
  Constraint(const Constraint&) = delete;
  Constraint& operator=(const Constraint&) = delete;

  Body& bodyA() const { return *a_; }
  Body& bodyB() const { return *b_; }
  // The space the constraint was added to, or null.
  Space* space() const { return space_; }

  // Largest force the constraint may apply (infinite by default; below 0 or not a number counts as 0).
  double maxForce() const;
  void setMaxForce(double force);
  // Whether the two bodies still collide with each other (true by default).
  bool collideBodies() const;
  void setCollideBodies(bool on);

  // Engine-internal.
  cpConstraint* cp() const { return cp_; }

 protected:
  Constraint(cpConstraint* cp, BodyPtr a, BodyPtr b);

 private:
  friend class Space;
  cpConstraint* cp_;
  BodyPtr a_;
  BodyPtr b_;
  Space* space_ = nullptr;
  std::size_t slot_ = 0;  // index in the space's list
  bool active_ = false;   // in the solver
};

using ConstraintPtr = std::shared_ptr<Constraint>;

}  // namespace physics
