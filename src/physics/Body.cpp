/*
 * Keeps a Chipmunk body in line with the type, flags, mass and shapes set on it. Structural
 * setters store the new value and call refresh(), which applies the type, then the mass, then,
 * inside a space, the shapes, the static index and the constraints. While the space is locked,
 * refresh() only queues the body, and the stored fields are applied by a later call. Motion
 * setters check and clamp their values and write them straight to the solver. Mass comes from
 * running sums over the shapes, which attach() extends and sumMass() rebuilds.
 */
#include "physics/Body.h"

#include <chipmunk/chipmunk.h>

#include <algorithm>
#include <cmath>

#include "physics/Limits.h"
#include "physics/Material.h"
#include "physics/Shape.h"
#include "physics/Space.h"
#include "physics/detail/ContactLedger.h"
#include "physics/detail/ContinuousCollision.h"

namespace physics {

namespace {
cpVect toCp(Vec2 v) { return cpv(v.x, v.y); }
Vec2 vec(cpVect v) { return {v.x, v.y}; }
double clampTo(double v, double most) { return std::clamp(v, -most, most); }
bool finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
}  // namespace

BodyPtr Body::create(BodyType type) { return BodyPtr(new Body(type)); }

// The mass and moment of 1 are only starting values; applyMass() replaces them on a dynamic body
// before the constructor ends.
Body::Body(BodyType type) : cp_(cpBodyNew(1.0, 1.0)), type_(type) {
  cpBodySetUserData(cp_, this);
  applyType();
  applyMass();
}

Body::~Body() {
  while (!shapes_.empty()) shapes_.pop_back();  // last first; a space keeps its members, so none holds it
  cpBodyFree(cp_);
}

Body* Body::of(const cpBody* b) { return static_cast<Body*>(cpBodyGetUserData(b)); }

void Body::setType(BodyType type) {
  if (type == type_) return;
  type_ = type;
  refresh();
}

void Body::setAllowMovement(bool on) {
  if (on == allowMovement_) return;
  allowMovement_ = on;
  refresh();
}

void Body::setAllowRotation(bool on) {
  if (on == allowRotation_) return;
  allowRotation_ = on;
  refresh();
}

void Body::setContinuousCollision(bool on) {
  if (on == continuousCollision_) return;
  continuousCollision_ = on;
  cpBodySetPositionUpdateFunc(cp_, on ? &detail::ContinuousCollision::updatePosition : &cpBodyUpdatePosition);
}

Vec2 Body::position() const { return vec(cpBodyGetPosition(cp_)); }

void Body::setPosition(Vec2 p) {
  if (!finite(p)) return;
  cpBodySetPosition(cp_, cpv(clampTo(p.x, Limits::kMaxCoordinate), clampTo(p.y, Limits::kMaxCoordinate)));
  // Chipmunk does not re-index static shapes during a step, so the move is flagged and refresh()
  // does it, at once or after the lock.
  if (type_ == BodyType::Static) reindex_ = true, refresh();  // the static index needs the new place
}

double Body::rotation() const { return cpBodyGetAngle(cp_); }

void Body::setRotation(double radians) {
  if (!std::isfinite(radians)) return;
  cpVect p = cpBodyGetPosition(cp_);
  cpBodySetAngle(cp_, radians);  // turns about the centre of mass; keep the origin in place
  cpBodySetPosition(cp_, p);
  if (type_ == BodyType::Static) reindex_ = true, refresh();
}

Vec2 Body::velocity() const { return vec(cpBodyGetVelocity(cp_)); }

void Body::setVelocity(Vec2 v) {
  if (type_ == BodyType::Static || !finite(v)) return;
  cpBodySetVelocity(cp_, cpv(clampTo(v.x, Limits::kMaxSpeed), clampTo(v.y, Limits::kMaxSpeed)));
}

double Body::angularVelocity() const { return cpBodyGetAngularVelocity(cp_); }

void Body::setAngularVelocity(double w) {
  if (type_ == BodyType::Static || !std::isfinite(w)) return;
  cpBodySetAngularVelocity(cp_, clampTo(w, Limits::kMaxAngularSpeed));
}

void Body::setMass(double mass) {
  // A negative mass also gives 0, which means density-based mass.
  double m = mass > 0.0 ? std::clamp(mass, Limits::kMinMass, Limits::kMaxMass) : 0.0;  // NaN gives 0
  if (m == fixedMass_) return;
  fixedMass_ = m;
  refresh();
}

Shape& Body::addCircle(double radius, Vec2 offset, std::shared_ptr<Material> material) {
  return attach(Shape::makeCircle(*this, radius, offset), std::move(material));
}

Shape& Body::addPolygon(std::span<const Vec2> points, std::shared_ptr<Material> material) {
  return attach(Shape::makePolygon(*this, points), std::move(material));
}

Shape& Body::addBox(double width, double height, Vec2 centre, std::shared_ptr<Material> material) {
  double w = width / 2, h = height / 2;
  Vec2 pts[] = {centre + Vec2{-w, -h}, centre + Vec2{w, -h}, centre + Vec2{w, h}, centre + Vec2{-w, h}};
  return attach(Shape::makePolygon(*this, pts), std::move(material));
}

Shape& Body::attach(std::unique_ptr<Shape> shape, std::shared_ptr<Material> material) {
  if (material) shape->assignMaterial(std::move(material));
  shapes_.push_back(std::move(shape));
  // Only the new shape is added, which keeps the cost independent of the number of shapes. Stale
  // sums are left alone, since applyMass() will rebuild them with this shape included.
  if (!massStale_) addToSums(*shapes_.back());
  refresh();
  return *shapes_.back();
}

void Body::setMaterial(const std::shared_ptr<Material>& material) {
  bool changed = false;
  // The |= has no short circuit, so each shape gets the material even after one has reported a
  // change; the mass is then worked out once.
  for (auto& s : shapes_) changed |= s->assignMaterial(material);
  if (changed) massChanged();
}

Vec2 Body::localToWorld(Vec2 local) const { return vec(cpBodyLocalToWorld(cp_, toCp(local))); }
Vec2 Body::worldToLocal(Vec2 world) const { return vec(cpBodyWorldToLocal(cp_, toCp(world))); }

std::vector<Interaction> Body::interactions(bool includeIgnored) const {
  std::vector<Interaction> out;
  forEachInteraction(
      [&](const InteractionView& v) {
        out.push_back({v.other, v.kind, v.ignored, std::vector<Contact>(v.contacts.begin(), v.contacts.end())});
      },
      includeIgnored);
  return out;
}

bool Body::viewInteraction(std::size_t i, bool includeIgnored, InteractionView& out) const {
  const detail::Pair* p = pairs_[i];
  if (p->ignored && !includeIgnored) return false;
  // One pair record serves both bodies, so the side this body is on picks the other body and the
  // direction of the contacts.
  bool mine = p->a == this;
  // A pair not touched in the latest step is still reported, but with no contacts, as the stored
  // ones are out of date.
  bool current = space_ && p->touchedStep == space_->stepCount();
  out.other = mine ? p->b : p->a;
  out.kind = p->kind;
  out.ignored = p->ignored;
  out.contacts = current ? ContactView(p->contacts, !mine) : ContactView();
  return true;
}

void Body::massChanged() {
  massStale_ = true;
  refresh();
}

bool Body::deferred() {
  if (!space_ || !space_->locked()) return false;
  // The flag keeps a body from being queued twice, however many setters run during one step;
  // refresh() clears it.
  if (!dirty_) {
    dirty_ = true;
    space_->deferRefresh(*this);
  }
  return true;
}

void Body::refresh() {
  if (deferred()) return;
  dirty_ = false;
  // Read before applyType() changes it, so that the constraints are refreshed only when the body
  // starts or stops being dynamic.
  bool wasSimulated = cpBodyGetType(cp_) == CP_BODY_TYPE_DYNAMIC;
  applyType();
  // Must follow applyType(): cpBodySetType resets the solver's mass and moment, and the centre
  // depends on the type in force.
  applyMass();
  if (!space_) return;
  space_->placeShapes(*this);
  if (reindex_ && cpBodyGetType(cp_) == CP_BODY_TYPE_STATIC) cpSpaceReindexShapesForBody(space_->cp(), cp_);
  // Cleared for a non-static body too, because Chipmunk updates the index of moving shapes at each
  // step.
  reindex_ = false;
  if (wasSimulated != (cpBodyGetType(cp_) == CP_BODY_TYPE_DYNAMIC)) space_->refreshConstraints(*this);
}

void Body::applyType() {
  cpBodyType want = type_ == BodyType::Static                             ? CP_BODY_TYPE_STATIC
                    : (type_ == BodyType::Kinematic || !allowMovement_) ? CP_BODY_TYPE_KINEMATIC
                                                                          : CP_BODY_TYPE_DYNAMIC;
  if (cpBodyGetType(cp_) == want) return;
  // cpBodySetType zeroes the velocities of a body that turns kinematic, so they are read first and
  // written back below.
  cpVect v = cpBodyGetVelocity(cp_);
  cpFloat w = cpBodyGetAngularVelocity(cp_);
  if (space_) {
    // The solver ends the body's contacts in an order of its own: the space sorts what it reports.
    std::size_t mark = space_->reportMark();
    cpBodySetType(cp_, want);
    space_->sortReportsSince(mark);
  } else {
    cpBodySetType(cp_, want);
  }
  // The shapes enter the static index at their present place, even if the body was moved while it
  // was of another type.
  if (want == CP_BODY_TYPE_STATIC) reindex_ = true;
  if (want != CP_BODY_TYPE_STATIC) {  // a body that changes how it is driven keeps its motion
    cpBodySetVelocity(cp_, v);
    cpBodySetAngularVelocity(cp_, w);
  }
}

void Body::addToSums(const Shape& s) {
  auto add = [&](MassSums& sums, double density) {
    double sm = density * s.area();
    // Written as a negation so that a NaN mass is skipped along with zero and negative ones.
    if (!(sm > 0.0)) return;
    sums.mass += sm;
    sums.weighted = sums.weighted + s.centroid_ * sm;
    sums.moment += s.unitMoment_ * sm;
  };
  add(byDensity_, s.material()->density());
  add(byArea_, 1.0);
}

void Body::sumMass() {
  byDensity_ = byArea_ = {};
  for (auto& s : shapes_) addToSums(*s);
  massStale_ = false;
}

void Body::applyMass() {
  if (massStale_) sumMass();
  // Bodies whose shapes have no density are weighed by area alone.
  const MassSums& sums = byDensity_.mass > 0.0 ? byDensity_ : byArea_;
  double m = sums.mass, i = sums.moment;
  Vec2 centre;
  if (m > 0.0) {
    // With mass 4, weighted (20, 0) and moment 500 about the origin, the centre is (5, 0) and the
    // moment about it is 500 - 4 × 25 = 400.
    centre = sums.weighted * (1.0 / m);
    i -= m * centre.dot(centre);  // about the centre of mass
  } else {
    // Without any shape of positive area, the body gets mass 1 and a squared gyration radius of 1,
    // since a dynamic body needs a positive mass.
    m = 1.0;
  }
  // The radius of gyration squared carries the shape of the mass over to a fixed or clamped mass.
  double gyration = i > 0.0 ? std::max(i / m, Limits::kMinGyration * Limits::kMinGyration) : 1.0;
  // Continuing that example, 400 / 4 gives a squared radius of 100, if the minimum is not larger,
  // so a fixed mass of 10 gets the moment 1000.
  mass_ = fixedMass_ > 0.0 ? fixedMass_ : std::clamp(m, Limits::kMinMass, Limits::kMaxMass);
  // An infinite moment keeps contacts from changing the spin, while a set angular velocity still
  // turns the body.
  moment_ = allowRotation_ ? mass_ * gyration : INFINITY;
  bool dynamic = cpBodyGetType(cp_) == CP_BODY_TYPE_DYNAMIC;
  // Driven bodies turn about their origin.
  centre_ = dynamic ? centre : Vec2{};
  // Chipmunk stores the world place of the centre of gravity, so moving that centre within the
  // body would shift the origin. The origin is read before the change and written back after it.
  cpVect p = cpBodyGetPosition(cp_);
  // Chipmunk asserts when a mass is set on a static or kinematic body.
  if (dynamic) {
    cpBodySetMass(cp_, mass_);
    cpBodySetMoment(cp_, moment_);
  }
  cpBodySetCenterOfGravity(cp_, toCp(centre_));
  cpBodySetPosition(cp_, p);
}

}  // namespace physics
