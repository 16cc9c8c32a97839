#include "physics/PivotJoint.h"

#include <chipmunk/chipmunk.h>

#include <stdexcept>

namespace physics {

namespace {
cpConstraint* makePivot(const BodyPtr& a, const BodyPtr& b, Vec2 anchorA, Vec2 anchorB) {
  if (!a || !b || a == b) throw std::invalid_argument("pivot joint needs two different bodies");
  return cpPivotJointNew2(a->cp(), b->cp(), cpv(anchorA.x, anchorA.y), cpv(anchorB.x, anchorB.y));
}
}  // namespace

PivotJoint::PivotJoint(BodyPtr a, BodyPtr b, Vec2 anchorA, Vec2 anchorB)
    : Constraint(makePivot(a, b, anchorA, anchorB), a, b) {}

std::shared_ptr<PivotJoint> PivotJoint::create(BodyPtr a, BodyPtr b, Vec2 worldPivot) {
  if (!a || !b) throw std::invalid_argument("pivot joint needs two different bodies");
  Vec2 la = a->worldToLocal(worldPivot);
  Vec2 lb = b->worldToLocal(worldPivot);
  return create(std::move(a), std::move(b), la, lb);
}

std::shared_ptr<PivotJoint> PivotJoint::create(BodyPtr a, BodyPtr b, Vec2 anchorA, Vec2 anchorB) {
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
void PivotJoint::setAnchorA(Vec2 p) { cpPivotJointSetAnchorA(cp(), cpv(p.x, p.y)); }
void PivotJoint::setAnchorB(Vec2 p) { cpPivotJointSetAnchorB(cp(), cpv(p.x, p.y)); }

}  // namespace physics
