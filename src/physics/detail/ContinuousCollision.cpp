#include "physics/detail/ContinuousCollision.h"

#include <algorithm>
#include <cmath>

#include "physics/Body.h"
#include "physics/Constraint.h"
#include "physics/Shape.h"
#include "physics/Space.h"
#include "physics/detail/ContactLedger.h"

namespace physics::detail {

namespace {
// How far past the first touch the body goes, so that the solver finds the two overlapping.
constexpr double kSkin = 0.5;  // px
// A sweep circle that moves less than this share of its radius in a step cannot cross a surface
// without the solver seeing it overlap from the right side.
constexpr double kSafeShare = 0.5;
}  // namespace

struct ContinuousCollision::Sweep {
  const ContactLedger* ledger;
  const Body* self;
  cpVect from;
  cpVect to;
  double radius;
  double travel;
  double keep;  // share of the step's motion to keep
};

bool ContinuousCollision::passes(const Sweep& sweep, const Body& other) noexcept {
  const Body& self = *sweep.self;
  const Pair* p = sweep.ledger->find(self, other, InteractionKind::Collision);
  if (p && p->ignored) return true;
  for (const Constraint* c : self.joints_)  // both bodies are in the space: it acts when it is in it
    if (c->space() == self.space() && !c->collideBodies() && (&c->bodyA() == &other || &c->bodyB() == &other))
      return true;
  return false;
}

void ContinuousCollision::onCrossing(cpShape* shape, cpVect, cpVect, cpFloat alpha, void* data) noexcept {
  Sweep& sweep = *static_cast<Sweep*>(data);
  cpBody* ob = cpShapeGetBody(shape);
  if (cpBodyGetType(ob) == CP_BODY_TYPE_DYNAMIC || cpShapeGetSensor(shape)) return;
  const Body* other = Body::of(ob);
  if (other == sweep.self || passes(sweep, *other)) return;
  cpSegmentQueryInfo info{};
  double touch = cpShapeSegmentQuery(shape, sweep.from, sweep.to, sweep.radius, &info) ? info.alpha : alpha;
  sweep.keep = std::min(sweep.keep, std::min(touch + kSkin / sweep.travel, static_cast<double>(alpha)));
}

void ContinuousCollision::updatePosition(cpBody* body, cpFloat dt) noexcept {
  cpVect p0 = cpBodyGetPosition(body);
  cpFloat a0 = cpBodyGetAngle(body);
  cpBodyUpdatePosition(body, dt);
  if (cpBodyGetType(body) != CP_BODY_TYPE_DYNAMIC) return;
  Body& self = *Body::of(body);
  Space* space = self.space();
  if (!space) return;
  cpVect p1 = cpBodyGetPosition(body);
  cpFloat a1 = cpBodyGetAngle(body);
  cpVect turn0 = cpvforangle(a0);
  double keep = 1.0;  // nothing here allocates or throws
  for (const std::unique_ptr<Shape>& s : self.shapes_) {
    if (s->sensor() || !(s->sweepRadius_ > 0.0)) continue;
    cpVect local = cpv(s->sweepCentre_.x, s->sweepCentre_.y);
    cpVect from = cpvadd(p0, cpvrotate(turn0, local));
    cpVect to = cpBodyLocalToWorld(body, local);
    double travel = cpvdist(from, to);
    if (!(travel > s->sweepRadius_ * kSafeShare)) continue;
    Sweep sweep{space->ledger_.get(), &self, from, to, s->sweepRadius_, travel, 1.0};
    cpSpaceSegmentQuery(space->cp(), from, to, 0.0, CP_SHAPE_FILTER_ALL, &onCrossing, &sweep);
    keep = std::min(keep, sweep.keep);
  }
  if (!(keep < 1.0)) return;
  keep = std::max(keep, 0.0);
  cpBodySetAngle(body, a0 + (a1 - a0) * keep);
  cpBodySetPosition(body, cpvlerp(p0, p1, keep));
}

}  // namespace physics::detail
