#include "physics/Material.h"

#include <algorithm>
#include <cmath>

#include "physics/Body.h"
#include "physics/Shape.h"

namespace physics {

namespace {
double nonNegative(double v) { return v > 0.0 ? v : 0.0; }  // NaN gives 0 as well
}  // namespace

Material::Material(double elasticity, double dynamicFriction, double staticFriction, double density,
                   double rollingFriction)
    : elasticity_(std::clamp(nonNegative(elasticity), 0.0, 1.0)),
      dynamicFriction_(nonNegative(dynamicFriction)),
      staticFriction_(nonNegative(staticFriction)),
      density_(nonNegative(density)),
      rollingFriction_(nonNegative(rollingFriction)) {}

Material::~Material() = default;  // shapes hold their material, so none is left when it goes

std::shared_ptr<Material> Material::create(double elasticity, double dynamicFriction, double staticFriction,
                                           double density, double rollingFriction) {
  return std::make_shared<Material>(elasticity, dynamicFriction, staticFriction, density, rollingFriction);
}

std::shared_ptr<Material> Material::sand() { return create(0.0, 0.6, 0.9, 1.6, 0.5); }

std::shared_ptr<Material> Material::copy() const {
  return create(elasticity_, dynamicFriction_, staticFriction_, density_, rollingFriction_);
}

void Material::setElasticity(double v) { elasticity_ = std::clamp(nonNegative(v), 0.0, 1.0); }
void Material::setDynamicFriction(double v) { dynamicFriction_ = nonNegative(v); }
void Material::setStaticFriction(double v) { staticFriction_ = nonNegative(v); }
void Material::setRollingFriction(double v) { rollingFriction_ = nonNegative(v); }

void Material::setDensity(double v) {
  v = nonNegative(v);
  if (v == density_) return;
  density_ = v;
  for (Shape* s : users_) s->body().massChanged();
}

double Material::combineFriction(double a, double b) { return std::sqrt(a * b); }
double Material::combineElasticity(double a, double b) { return std::max(a, b); }

}  // namespace physics
