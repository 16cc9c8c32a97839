/*
 * Builds and adjusts Chipmunk pivot joints. Both create forms end in makePivot, which checks
 * bodies and anchors before the solver's joint is made; the world form first turns its pivot into
 * one anchor per body.
 */
#include "physics/PivotJoint.h"

#include <chipmunk/chipmunk.h>

#include <algorithm>
#include <cmath>

#include "physics/Limits.h"
#include "runtime/Errors.h"

namespace physics {

namespace {
bool inRange(Vec2 p) {
  return std::abs(p.x) <= Limits::kMaxCoordinate && std::abs(p.y) <= Limits::kMaxCoordinate;  // false for NaN
}

void checkBodies(const BodyPtr& a, const BodyPtr& b) {
  if (!a || !b || a == b) throw runtime::ArgumentError("pivot joint needs two different bodies");
}

cpConstraint* makePivot(const BodyPtr& a, const BodyPtr& b, Vec2 anchorA, Vec2 anchorB) {
  checkBodies(a, b);
  if (!inRange(anchorA) || !inRange(anchorB))
    throw runtime::ArgumentError("pivot joint needs anchors within the coordinate range");
  return cpPivotJointNew2(a->cp(), b->cp(), cpv(anchorA.x, anchorA.y), cpv(anchorB.x, anchorB.y));
}

// For finite points only, since std::clamp lets NaN through; the setters test for that first.
cpVect clamped(Vec2 p) {
  const double most = Limits::kMaxCoordinate;
  return cpv(std::clamp(p.x, -most, most), std::clamp(p.y, -most, most));
}
}  // namespace

// a and b are copied, not moved: arguments have no fixed order of evaluation, so a move could
// empty them before makePivot reads them.
PivotJoint::PivotJoint(BodyPtr a, BodyPtr b, Vec2 anchorA, Vec2 anchorB)
    : Constraint(makePivot(a, b, anchorA, anchorB), a, b) {}

std::shared_ptr<PivotJoint> PivotJoint::create(BodyPtr a, BodyPtr b, Vec2 worldPivot) {
  checkBodies(a, b);
  if (!inRange(worldPivot)) throw runtime::ArgumentError("pivot joint needs a pivot within the coordinate range");
  // makePivot checks the local anchors again: with an unrotated body at x = -9e6, a pivot at 9e6
  // becomes 1.8e7 and is refused.
  Vec2 la = a->worldToLocal(worldPivot);
  Vec2 lb = b->worldToLocal(worldPivot);
  return create(std::move(a), std::move(b), la, lb);
}

std::shared_ptr<PivotJoint> PivotJoint::create(BodyPtr a, BodyPtr b, Vec2 anchorA, Vec2 anchorB) {
  // make_shared cannot reach the private constructor.
  return std::shared_ptr<PivotJoint>(new PivotJoint(std::move(a), std::move(b), anchorA, anchorB));
}

Vec2 PivotJoint::anchorA() const {
  cpVect v = cpPivotJointGetAnchorA(cp());
  return {v.x, v.y};
}
Vec2 PivotJoint::anchorB() const {
  cpVect v = cpPivotJointGetAnchorB(cp());
  return {v.x, v.y};
}
void PivotJoint::setAnchorA(Vec2 p) {
  if (std::isfinite(p.x) && std::isfinite(p.y)) cpPivotJointSetAnchorA(cp(), clamped(p));
}
void PivotJoint::setAnchorB(Vec2 p) {
  if (std::isfinite(p.x) && std::isfinite(p.y)) cpPivotJointSetAnchorB(cp(), clamped(p));
}

}  // namespace physics
