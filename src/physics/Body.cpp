#include "physics/Body.h"

#include <chipmunk/chipmunk.h>

#include <cmath>
#include <stdexcept>

#include "physics/Material.h"
#include "physics/Shape.h"
#include "physics/Space.h"

namespace physics {

namespace {
cpVect toCp(Vec2 v) { return cpv(v.x, v.y); }
Vec2 vec(cpVect v) { return {v.x, v.y}; }
}  // namespace

BodyPtr Body::create(BodyType type) { return BodyPtr(new Body(type)); }

Body::Body(BodyType type) : cp_(cpBodyNew(1.0, 1.0)), type_(type) {
  cpBodySetUserData(cp_, this);
  applyType();
  applyMass();
}

Body::~Body() {
  shapes_.clear();  // a space keeps its members alive, so the body is in none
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

Vec2 Body::position() const { return vec(cpBodyGetPosition(cp_)); }

void Body::setPosition(Vec2 p) {
  if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
  cpBodySetPosition(cp_, toCp(p));
  if (type_ == BodyType::Static) refresh();  // the static index needs the new place
}

double Body::rotation() const { return cpBodyGetAngle(cp_); }

void Body::setRotation(double radians) {
  if (!std::isfinite(radians)) return;
  cpVect p = cpBodyGetPosition(cp_);
  cpBodySetAngle(cp_, radians);  // turns about the centre of mass; keep the origin in place
  cpBodySetPosition(cp_, p);
  if (type_ == BodyType::Static) refresh();
}

Vec2 Body::velocity() const { return vec(cpBodyGetVelocity(cp_)); }

void Body::setVelocity(Vec2 v) {
  if (type_ == BodyType::Static || !std::isfinite(v.x) || !std::isfinite(v.y)) return;
  cpBodySetVelocity(cp_, toCp(v));
}

double Body::angularVelocity() const { return cpBodyGetAngularVelocity(cp_); }

void Body::setAngularVelocity(double w) {
  if (type_ == BodyType::Static || !std::isfinite(w)) return;
  cpBodySetAngularVelocity(cp_, w);
}

void Body::setMass(double mass) {
  double m = (mass > 0.0 && std::isfinite(mass)) ? mass : 0.0;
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
  if (material) shape->setMaterial(std::move(material));
  shapes_.push_back(std::move(shape));
  refresh();
  return *shapes_.back();
}

void Body::setMaterial(const std::shared_ptr<Material>& material) {
  for (auto& s : shapes_) s->setMaterial(material);
}

Vec2 Body::localToWorld(Vec2 local) const { return vec(cpBodyLocalToWorld(cp_, toCp(local))); }
Vec2 Body::worldToLocal(Vec2 world) const { return vec(cpBodyWorldToLocal(cp_, toCp(world))); }

std::vector<Interaction> Body::interactions(bool includeIgnored) const {
  return space_ ? space_->interactionsOf(*this, includeIgnored) : std::vector<Interaction>{};
}

void Body::massChanged() { refresh(); }

bool Body::deferred() {
  if (!space_ || !space_->locked()) return false;
  if (!dirty_) {
    dirty_ = true;
    space_->deferRefresh(*this);
  }
  return true;
}

void Body::refresh() {
  if (deferred()) return;
  dirty_ = false;
  applyType();
  applyMass();
  if (!space_) return;
  cpSpace* s = space_->cp();
  for (auto& shape : shapes_) {
    if (!shape->inSpace_) {
      cpSpaceAddShape(s, shape->cp());
      shape->inSpace_ = true;
    }
  }
  if (cpBodyGetType(cp_) == CP_BODY_TYPE_STATIC) cpSpaceReindexShapesForBody(s, cp_);
}

void Body::applyType() {
  cpBodyType want = type_ == BodyType::Static                             ? CP_BODY_TYPE_STATIC
                    : (type_ == BodyType::Kinematic || !allowMovement_) ? CP_BODY_TYPE_KINEMATIC
                                                                          : CP_BODY_TYPE_DYNAMIC;
  if (cpBodyGetType(cp_) == want) return;
  cpVect v = cpBodyGetVelocity(cp_);
  cpFloat w = cpBodyGetAngularVelocity(cp_);
  cpBodySetType(cp_, want);
  if (want != CP_BODY_TYPE_STATIC) {  // a body that changes how it is driven keeps its motion
    cpBodySetVelocity(cp_, v);
    cpBodySetAngularVelocity(cp_, w);
  }
}

void Body::applyMass() {
  double m = 0.0, i = 0.0;
  Vec2 weighted;
  for (int pass = 0; pass < 2 && !(m > 0.0); ++pass) {
    // A second pass weighs shapes by area alone, for bodies whose shapes have no density.
    m = 0.0, i = 0.0, weighted = {};
    for (auto& s : shapes_) {
      double d = pass == 0 ? s->material()->density() : 1.0;
      double sm = d * s->area();
      if (!(sm > 0.0)) continue;
      if (s->kind() == Shape::Kind::Circle) {
        weighted = weighted + s->offset() * sm;
        i += cpMomentForCircle(sm, 0.0, s->radius(), toCp(s->offset()));
      } else {
        std::vector<cpVect> v;
        for (Vec2 p : s->vertices()) v.push_back(toCp(p));
        weighted = weighted + vec(cpCentroidForPoly(static_cast<int>(v.size()), v.data())) * sm;
        i += cpMomentForPoly(sm, static_cast<int>(v.size()), v.data(), cpvzero, 0.0);
      }
      m += sm;
    }
  }
  Vec2 centre;
  if (m > 0.0) {
    centre = weighted * (1.0 / m);
    i -= m * centre.dot(centre);  // about the centre of mass
  }
  if (!(m > 0.0)) m = 1.0;
  if (!(i > 0.0)) i = m;
  if (fixedMass_ > 0.0) {
    i *= fixedMass_ / m;
    m = fixedMass_;
  }
  mass_ = m;
  moment_ = allowRotation_ ? i : INFINITY;
  bool dynamic = cpBodyGetType(cp_) == CP_BODY_TYPE_DYNAMIC;
  // Driven bodies turn about their origin.
  centre_ = dynamic ? centre : Vec2{};
  cpVect p = cpBodyGetPosition(cp_);
  if (dynamic) {
    cpBodySetMass(cp_, mass_);
    cpBodySetMoment(cp_, moment_);
  }
  cpBodySetCenterOfGravity(cp_, toCp(centre_));
  cpBodySetPosition(cp_, p);
}

}  // namespace physics
