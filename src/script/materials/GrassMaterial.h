#pragma once
#include "tavik/platform/map/TK_Material.h"

namespace script {

// The hidden material "Grass" (code "B", no physics) of the grass tiles that the ground
// material puts on top of its tiles. Level documents never make grass: the loader skips hidden
// materials, and only the grass rule of the ground material makes and removes these tiles.
class GrassMaterial : public tavik::TK_Material {
 public:
  GrassMaterial();
};

}  // namespace script
