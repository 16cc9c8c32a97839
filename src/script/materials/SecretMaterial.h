#pragma once
#include "tavik/platform/map/TK_Material.h"

namespace script {

// "Secret" (code "G"): squares that look like ground but have sensor bodies of the callback type
// SECRET, so bodies pass through them; the collision rules fade a secret tile out and remove
// it when the hero touches it.
class SecretMaterial : public tavik::TK_Material {
 public:
  SecretMaterial();
};

}  // namespace script
