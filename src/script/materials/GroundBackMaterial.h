#pragma once
#include "tavik/platform/map/TK_Material.h"

namespace script {

// "GroundBack" (code "D"): square ground drawn behind everything, without physics.
class GroundBackMaterial : public tavik::TK_Material {
 public:
  GroundBackMaterial();
};

}  // namespace script
