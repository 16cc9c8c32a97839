#pragma once
#include <memory>
#include <span>
#include <vector>

#include "physics/Vec2.h"

struct cpShape;

namespace physics {

class Body;
class Material;
namespace detail {
struct ContinuousCollision;
}  // namespace detail

// A circle or convex polygon fixed to one body, in the body's frame (px). Made and owned by its
// body (Body::addCircle, addPolygon, addBox); lives as long as the body. Its geometry is fixed when
// it is made: points and radii within Limits::kMaxCoordinate, refused with runtime::ArgumentError
// otherwise.
class Shape {
 public:
  enum class Kind { Circle, Polygon };

  ~Shape();
  Shape(const Shape&) = delete;
  Shape& operator=(const Shape&) = delete;

  Kind kind() const { return kind_; }
  Body& body() const { return *body_; }
  // Circle: radius and centre in the body's frame. Polygon: radius 0, offset (0, 0).
  double radius() const { return radius_; }
  Vec2 offset() const { return offset_; }
  // Polygon corners in the body's frame, clockwise on screen (convex hull of the points given).
  const std::vector<Vec2>& vertices() const { return vertices_; }
  // Area in px².
  double area() const { return area_; }

  // Never null; a new shape has a material of its own with default values.
  const std::shared_ptr<Material>& material() const { return material_; }
  void setMaterial(std::shared_ptr<Material> material);  // null gives a fresh default material

  // A sensor reports interactions of kind Sensor and never pushes.
  bool sensor() const;
  void setSensor(bool on);
  // Stored for the game; has no effect on the simulation.
  bool fluid() const { return fluid_; }
  void setFluid(bool on) { fluid_ = on; }

  // Engine-internal.
  cpShape* cp() const { return cp_; }
  static Shape* of(const cpShape* s);

 private:
  friend class Body;
  friend class Space;
  friend struct detail::ContinuousCollision;
  Shape(Body& body, Kind kind);
  static std::unique_ptr<Shape> makeCircle(Body& body, double radius, Vec2 offset);
  static std::unique_ptr<Shape> makePolygon(Body& body, std::span<const Vec2> points);
  // Swaps the material without telling the body; true when the density changed.
  bool assignMaterial(std::shared_ptr<Material> material);

  Body* body_;
  Kind kind_;
  cpShape* cp_ = nullptr;
  double radius_ = 0.0;
  Vec2 offset_;
  std::vector<Vec2> vertices_;
  std::shared_ptr<Material> material_;
  // Mass properties of the fixed geometry: centroid and moment about the body's origin per unit mass.
  double area_ = 0.0;
  Vec2 centroid_;
  double unitMoment_ = 0.0;
  // A circle inside the shape that a continuous-collision sweep follows (a polygon's inscribed one).
  Vec2 sweepCentre_;
  double sweepRadius_ = 0.0;
  bool fluid_ = false;
  bool inSpace_ = false;
};

}  // namespace physics
