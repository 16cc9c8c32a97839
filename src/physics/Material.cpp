/*
 * Keeps surface values in range and passes density changes on to the bodies. The constructor and
 * the setters clamp through the same helpers, so a stored value is in range whichever way it came.
 * users_ lists the shapes that hold the material; setDensity walks it to have masses recomputed,
 * while the other setters just store their value.
 */
#include "physics/Material.h"

#include <algorithm>
#include <cmath>

#include "physics/Body.h"
#include "physics/Limits.h"
#include "physics/Shape.h"

namespace physics {

namespace {
double within(double v, double most) { return v > 0.0 ? std::min(v, most) : 0.0; }  // NaN gives 0 as well
double friction(double v) { return within(v, Limits::kMaxFriction); }
}  // namespace

Material::Material(double elasticity, double dynamicFriction, double staticFriction, double density,
                   double rollingFriction)
    : elasticity_(within(elasticity, 1.0)),
      dynamicFriction_(friction(dynamicFriction)),
      staticFriction_(friction(staticFriction)),
      density_(within(density, Limits::kMaxDensity)),
      rollingFriction_(friction(rollingFriction)) {}

Material::~Material() = default;  // shapes hold their material, so none is left when it goes

std::shared_ptr<Material> Material::create(double elasticity, double dynamicFriction, double staticFriction,
                                           double density, double rollingFriction) {
  return std::make_shared<Material>(elasticity, dynamicFriction, staticFriction, density, rollingFriction);
}

std::shared_ptr<Material> Material::sand() { return create(0.0, 0.6, 0.9, 1.6, 0.5); }

// The copy starts with no users; the shapes stay with the original.
std::shared_ptr<Material> Material::copy() const {
  return create(elasticity_, dynamicFriction_, staticFriction_, density_, rollingFriction_);
}

void Material::setElasticity(double v) { elasticity_ = within(v, 1.0); }
void Material::setDynamicFriction(double v) { dynamicFriction_ = friction(v); }
void Material::setStaticFriction(double v) { staticFriction_ = friction(v); }
void Material::setRollingFriction(double v) { rollingFriction_ = friction(v); }

void Material::setDensity(double v) {
  v = within(v, Limits::kMaxDensity);
  // Compared after clamping, so setting -1 on a density of 0 recomputes nothing.
  if (v == density_) return;
  density_ = v;
  // Once per body, however many of its shapes share this material.
  for (Shape* s : users_) s->body().massStale_ = true;
  // All marks are set before the first recompute; a body whose mark is down when its next shape
  // comes up is passed over.
  for (Shape* s : users_)
    if (s->body().massStale_) s->body().massChanged();
}

// 0.4 and 0.9 give 0.6; a 0 on either side gives 0.
double Material::combineFriction(double a, double b) { return std::sqrt(a * b); }
double Material::combineElasticity(double a, double b) { return std::max(a, b); }

}  // namespace physics
