/*
 * Feeds the two shapes' materials into a contact in two steps around the solver. The first sets
 * restitution and friction for the solver to use; the second reads the impulse the solver arrived
 * at and brakes the bodies' relative spin, so it has meaning only after solving.
 */
#include "physics/detail/SurfaceResponse.h"

#include <chipmunk/chipmunk.h>

#include <algorithm>
#include <cmath>

#include "physics/Material.h"
#include "physics/Shape.h"

namespace physics::detail {

void SurfaceResponse::beforeSolve(cpArbiter* arb) noexcept {
  CP_ARBITER_GET_SHAPES(arb, sa, sb);
  CP_ARBITER_GET_BODIES(arb, ba, bb);
  const Material& ma = *Shape::of(sa)->material();
  const Material& mb = *Shape::of(sb)->material();
  cpArbiterSetRestitution(arb, Material::combineElasticity(ma.elasticity(), mb.elasticity()));
  // Static friction holds a contact that barely slides; dynamic friction brakes one that slides.
  double friction = Material::combineFriction(ma.dynamicFriction(), mb.dynamicFriction());
  double grip = Material::combineFriction(ma.staticFriction(), mb.staticFriction());
  if (grip != friction) {
    cpVect point = cpArbiterGetPointA(arb, 0);
    // The speed along the surface at the first contact point stands for the whole contact.
    cpVect rel = cpvsub(cpBodyGetVelocityAtWorldPoint(bb, point), cpBodyGetVelocityAtWorldPoint(ba, point));
    if (std::abs(cpvdot(rel, cpvperp(cpArbiterGetNormal(arb)))) < Material::kStaticSlipSpeed) friction = grip;
  }
  cpArbiterSetFriction(arb, friction);
}

void SurfaceResponse::afterSolve(cpArbiter* arb) noexcept {
  // An angular impulse of the combined coefficient times the normal impulse (times 1 px), never
  // more than stops the relative spin.
  CP_ARBITER_GET_SHAPES(arb, sa, sb);
  double mu = Material::combineFriction(Shape::of(sa)->material()->rollingFriction(),
                                        Shape::of(sb)->material()->rollingFriction());
  // Written this way round, the test also turns away NaN.
  if (!(mu > 0.0)) return;
  CP_ARBITER_GET_BODIES(arb, ba, bb);
  double ia = 1.0 / cpBodyGetMoment(ba), ib = 1.0 / cpBodyGetMoment(bb);
  // A body that is not dynamic takes no share of the impulse, as if its moment were infinite.
  if (cpBodyGetType(ba) != CP_BODY_TYPE_DYNAMIC) ia = 0.0;
  if (cpBodyGetType(bb) != CP_BODY_TYPE_DYNAMIC) ib = 0.0;
  if (!(ia + ib > 0.0)) return;
  double relative = cpBodyGetAngularVelocity(ba) - cpBodyGetAngularVelocity(bb);
  if (relative == 0.0) return;
  double normalImpulse = std::abs(cpvdot(cpArbiterTotalImpulse(arb), cpArbiterGetNormal(arb)));
  // With mu 0.2, normal impulse 50, relative spin 3 and inverse moments 0.4 and 0.1, the friction
  // offers 10 but 3 / 0.5 = 6 is enough. The bodies then change by 2.4 and 0.6, which together
  // cancel the 3.
  double impulse = std::min(mu * normalImpulse, std::abs(relative) / (ia + ib));
  double sign = relative > 0.0 ? 1.0 : -1.0;
  if (ia > 0.0) cpBodySetAngularVelocity(ba, cpBodyGetAngularVelocity(ba) - sign * impulse * ia);
  if (ib > 0.0) cpBodySetAngularVelocity(bb, cpBodyGetAngularVelocity(bb) + sign * impulse * ib);
}

}  // namespace physics::detail
