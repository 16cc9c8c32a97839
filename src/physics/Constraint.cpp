/*
 * Wraps one Chipmunk constraint: the object owns the pointer it is built with, passes force and
 * collision settings straight to it, and frees it on destruction.
 */
#include "physics/Constraint.h"

#include <chipmunk/chipmunk.h>

#include <cmath>

namespace physics {

Constraint::Constraint(cpConstraint* cp, BodyPtr a, BodyPtr b) : cp_(cp), a_(std::move(a)), b_(std::move(b)) {}

// Runs before a_ and b_ let go, so the solver's constraint is freed first.
Constraint::~Constraint() { cpConstraintFree(cp_); }  // a space keeps its constraints, so none is in one

double Constraint::maxForce() const { return cpConstraintGetMaxForce(cp_); }
void Constraint::setMaxForce(double force) { cpConstraintSetMaxForce(cp_, force >= 0.0 ? force : 0.0); }
bool Constraint::collideBodies() const { return cpConstraintGetCollideBodies(cp_); }
void Constraint::setCollideBodies(bool on) { cpConstraintSetCollideBodies(cp_, on); }

}  // namespace physics
