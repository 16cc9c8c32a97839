#include "physics/Shape.h"

#include <chipmunk/chipmunk.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "physics/Body.h"
#include "physics/Material.h"

namespace physics {

Shape::Shape(Body& body, Kind kind) : body_(&body), kind_(kind), material_(Material::create()) {
  material_->users_.push_back(this);
}

Shape::~Shape() {
  auto& users = material_->users_;
  users.erase(std::find(users.begin(), users.end(), this));
  if (cp_) cpShapeFree(cp_);
}

Shape* Shape::of(const cpShape* s) { return static_cast<Shape*>(cpShapeGetUserData(s)); }

std::unique_ptr<Shape> Shape::makeCircle(Body& body, double radius, Vec2 offset) {
  if (!(radius > 0.0) || !std::isfinite(radius) || !std::isfinite(offset.x) || !std::isfinite(offset.y))
    throw std::invalid_argument("circle shape needs a finite radius above 0");
  std::unique_ptr<Shape> s(new Shape(body, Kind::Circle));
  s->radius_ = radius;
  s->offset_ = offset;
  s->cp_ = cpCircleShapeNew(body.cp(), radius, cpv(offset.x, offset.y));
  cpShapeSetUserData(s->cp_, s.get());
  return s;
}

std::unique_ptr<Shape> Shape::makePolygon(Body& body, std::span<const Vec2> points) {
  std::vector<cpVect> in;
  in.reserve(points.size());
  for (Vec2 p : points) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) throw std::invalid_argument("polygon shape with a point that is not finite");
    in.push_back(cpv(p.x, p.y));
  }
  std::vector<cpVect> hull(in.size());
  int n = in.empty() ? 0 : cpConvexHull(static_cast<int>(in.size()), in.data(), hull.data(), nullptr, 0.0);
  hull.resize(static_cast<std::size_t>(n));
  if (n < 3 || !(cpAreaForPoly(n, hull.data(), 0.0) > 1e-9))
    throw std::invalid_argument("polygon shape needs three points that are not on one line");
  std::unique_ptr<Shape> s(new Shape(body, Kind::Polygon));
  for (cpVect v : hull) s->vertices_.push_back({v.x, v.y});
  s->cp_ = cpPolyShapeNewRaw(body.cp(), n, hull.data(), 0.0);
  cpShapeSetUserData(s->cp_, s.get());
  return s;
}

double Shape::area() const {
  if (kind_ == Kind::Circle) return cpAreaForCircle(0.0, radius_);
  std::vector<cpVect> v;
  for (Vec2 p : vertices_) v.push_back(cpv(p.x, p.y));
  return cpAreaForPoly(static_cast<int>(v.size()), v.data(), 0.0);
}

void Shape::setMaterial(std::shared_ptr<Material> material) {
  if (!material) material = Material::create();
  if (material == material_) return;
  double before = material_->density();
  auto& users = material_->users_;
  users.erase(std::find(users.begin(), users.end(), this));
  material_ = std::move(material);
  material_->users_.push_back(this);
  if (material_->density() != before) body_->massChanged();
}

bool Shape::sensor() const { return cpShapeGetSensor(cp_); }
void Shape::setSensor(bool on) { cpShapeSetSensor(cp_, on); }

}  // namespace physics
