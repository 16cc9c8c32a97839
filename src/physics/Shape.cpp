/*
 * Builds circle and polygon shapes for a body and ties them to the solver and to their material.
 * The factories check their input, work out area, centroid and moment for unit mass, and then
 * create the solver's shape with a pointer back to the wrapper, which Shape::of reads. A shape
 * stands in its material's users_ list from construction to destruction, and assignMaterial moves
 * it from one list to another.
 */
#include "physics/Shape.h"

#include <chipmunk/chipmunk.h>

#include <algorithm>
#include <cmath>
#include <iterator>

#include "physics/Body.h"
#include "physics/Limits.h"
#include "physics/Material.h"
#include "runtime/Errors.h"

namespace physics {

Shape::Shape(Body& body, Kind kind) : body_(&body), kind_(kind), material_(Material::create()) {
  material_->users_.push_back(this);
}

namespace {
// From the back: a body lets go of its shapes last first, so a material shared by a composed
// body's pieces finds each at once.
void leave(std::vector<Shape*>& users, Shape* s) {
  auto it = std::find(users.rbegin(), users.rend(), s);
  // next(it).base() turns the reverse position into a forward one for the same element; s must be
  // in the list.
  users.erase(std::next(it).base());
}
}  // namespace

Shape::~Shape() {
  // The material may outlive this shape, and its list must not keep a dead pointer.
  leave(material_->users_, this);
  if (cp_) cpShapeFree(cp_);
}

Shape* Shape::of(const cpShape* s) { return static_cast<Shape*>(cpShapeGetUserData(s)); }

namespace {
bool inRange(Vec2 p) {
  return std::abs(p.x) <= Limits::kMaxCoordinate && std::abs(p.y) <= Limits::kMaxCoordinate;  // false for NaN
}
}  // namespace

std::unique_ptr<Shape> Shape::makeCircle(Body& body, double radius, Vec2 offset) {
  if (!(radius > 0.0 && radius <= Limits::kMaxCoordinate) || !inRange(offset))
    throw runtime::ArgumentError("circle shape needs a radius above 0 and a centre within the coordinate range");
  std::unique_ptr<Shape> s(new Shape(body, Kind::Circle));
  s->radius_ = radius;
  s->offset_ = offset;
  s->area_ = cpAreaForCircle(0.0, radius);
  s->centroid_ = offset;
  // For mass 1 about the body's origin: radius 2 at offset (3, 0) gives 2 + 9 = 11.
  s->unitMoment_ = cpMomentForCircle(1.0, 0.0, radius, cpv(offset.x, offset.y));
  s->sweepCentre_ = offset;
  s->sweepRadius_ = radius;
  s->cp_ = cpCircleShapeNew(body.cp(), radius, cpv(offset.x, offset.y));
  cpShapeSetUserData(s->cp_, s.get());
  return s;
}

std::unique_ptr<Shape> Shape::makePolygon(Body& body, std::span<const Vec2> points) {
  std::vector<cpVect> in;
  in.reserve(points.size());
  for (Vec2 p : points) {
    if (!inRange(p)) throw runtime::ArgumentError("polygon shape with a point outside the coordinate range");
    in.push_back(cpv(p.x, p.y));
  }
  std::vector<cpVect> hull(in.size() + 1);  // the solver's hull writes one point past the result
  // The hull drops inner points and sets the order, so callers may list the corners in any order.
  int n = in.empty() ? 0 : cpConvexHull(static_cast<int>(in.size()), in.data(), hull.data(), nullptr, 0.0);
  hull.resize(static_cast<std::size_t>(n));
  double area = n < 3 ? 0.0 : cpAreaForPoly(n, hull.data(), 0.0);
  if (!(area > 1e-9)) throw runtime::ArgumentError("polygon shape needs three points that are not on one line");
  std::unique_ptr<Shape> s(new Shape(body, Kind::Polygon));
  for (cpVect v : hull) s->vertices_.push_back({v.x, v.y});
  s->area_ = area;
  cpVect c = cpCentroidForPoly(n, hull.data());
  s->centroid_ = {c.x, c.y};
  s->unitMoment_ = cpMomentForPoly(1.0, n, hull.data(), cpvzero, 0.0);
  s->sweepCentre_ = s->centroid_;
  // Becomes the distance from the centroid to the nearest side. The cross product is side length
  // times height, so a 4 by 2 rectangle gives 4 / 4 = 1 for its long sides, and 1 overall.
  double inner = INFINITY;
  for (int i = 0; i < n; ++i) {
    cpVect a = hull[static_cast<std::size_t>(i)], b = hull[static_cast<std::size_t>((i + 1) % n)];
    double edge = cpvdist(a, b);
    if (edge > 0.0) inner = std::min(inner, std::abs(cpvcross(cpvsub(b, a), cpvsub(c, a))) / edge);
  }
  s->sweepRadius_ = std::isfinite(inner) ? inner : 0.0;
  s->cp_ = cpPolyShapeNewRaw(body.cp(), n, hull.data(), 0.0);
  cpShapeSetUserData(s->cp_, s.get());
  return s;
}

// Tells whether the density changed and leaves the mass to the caller; null stands for a fresh
// default material. Going from density 1 to 1.6 returns true.
bool Shape::assignMaterial(std::shared_ptr<Material> material) {
  if (!material) material = Material::create();
  if (material == material_) return false;
  double before = material_->density();
  leave(material_->users_, this);
  material_ = std::move(material);
  material_->users_.push_back(this);
  return material_->density() != before;
}

void Shape::setMaterial(std::shared_ptr<Material> material) {
  if (assignMaterial(std::move(material))) body_->massChanged();
}

bool Shape::sensor() const { return cpShapeGetSensor(cp_); }
void Shape::setSensor(bool on) { cpShapeSetSensor(cp_, on); }

}  // namespace physics
