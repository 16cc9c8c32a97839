#pragma once
#include <memory>

#include "physics/Constraint.h"

namespace physics {

// Pins a point of body A to a point of body B; the bodies turn freely about it.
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
