#include "script/constants/Friction.h"

namespace script {

const std::shared_ptr<physics::Material>& Friction::GROUND() {
  // Never freed: shapes may still hold it while the process ends.
  static const auto* ground = new std::shared_ptr<physics::Material>(
      physics::Material::create(0.05, GROUND_DYNAMIC_FRICTION, GROUND_STATIC_FRICTION, 2, GROUND_ROLLING_FRICTION));
  return *ground;
}

}  // namespace script
