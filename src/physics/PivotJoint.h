#pragma once
#include <memory>

#include "physics/Constraint.h"

namespace physics {

// Pins a point of body A to a point of body B; the bodies turn freely about it. Making one throws
// runtime::ArgumentError for a missing body, one body twice, or a point that is not finite or lies
// beyond Limits::kMaxCoordinate; the setters ignore points that are not finite and clamp the others.
class PivotJoint : public Constraint {
 public:
  // The pivot at a world point (px), taken in both bodies' frames as they stand now.
  static std::shared_ptr<PivotJoint> create(BodyPtr a, BodyPtr b, Vec2 worldPivot);
  // The pivot given as a point in each body's own frame.
  static std::shared_ptr<PivotJoint> create(BodyPtr a, BodyPtr b, Vec2 anchorA, Vec2 anchorB);

  Vec2 anchorA() const;
  Vec2 anchorB() const;
  void setAnchorA(Vec2 p);
  void setAnchorB(Vec2 p);

 private:
  PivotJoint(BodyPtr a, BodyPtr b, Vec2 anchorA, Vec2 anchorB);
};

}  // namespace physics
