#pragma once
#include <memory>
#include <vector>

namespace physics {

class Shape;

// Surface and mass properties shared by any number of shapes (held by std::shared_ptr).
// Changes take effect at the next step, also while the shapes are in a space; a density change
// recomputes the mass of every body whose mass is not fixed.
// Two touching shapes combine their frictions (static, dynamic, rolling) as the geometric mean and
// their elasticities as the larger of the two. Static friction holds contacts that slide slower
// than `kStaticSlipSpeed`; dynamic friction acts on faster ones. Density is mass per px².
// Every value is clamped to its range (see Limits.h): elasticity 0..1, frictions 0..kMaxFriction,
// density 0..kMaxDensity; a value that is not a number counts as 0.
class Material {
 public:
  static constexpr double kStaticSlipSpeed = 2.0;  // px/s

  explicit Material(double elasticity = 0.0, double dynamicFriction = 1.0, double staticFriction = 1.0,
                    double density = 1.0, double rollingFriction = 0.0);
  ~Material();
  Material(const Material&) = delete;
  Material& operator=(const Material&) = delete;

  static std::shared_ptr<Material> create(double elasticity = 0.0, double dynamicFriction = 1.0,
                                          double staticFriction = 1.0, double density = 1.0,
                                          double rollingFriction = 0.0);
  // The sand preset: dull, grippy and heavy. A fresh instance on every call.
  static std::shared_ptr<Material> sand();
  // A fresh instance with this material's values.
  std::shared_ptr<Material> copy() const;

  double elasticity() const { return elasticity_; }
  double dynamicFriction() const { return dynamicFriction_; }
  double staticFriction() const { return staticFriction_; }
  double rollingFriction() const { return rollingFriction_; }
  double density() const { return density_; }
  // Negative values count as 0; values beyond the range count as its end.
  void setElasticity(double v);
  void setDynamicFriction(double v);
  void setStaticFriction(double v);
  void setRollingFriction(double v);
  void setDensity(double v);

  static double combineFriction(double a, double b);
  static double combineElasticity(double a, double b);

 private:
  friend class Shape;
  std::vector<Shape*> users_;
  double elasticity_;
  double dynamicFriction_;
  double staticFriction_;
  double density_;
  double rollingFriction_;
};

}  // namespace physics
