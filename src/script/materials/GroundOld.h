#pragma once
#include "tavik/platform/map/TK_Material.h"

namespace script {

// The plain ground "Ground" (code "A"): ground bodies of the GROUND physics material and
// callback type, the ground pictures, and no grass.
class GroundOld : public tavik::TK_Material {
 public:
  GroundOld();
};

// What both ground materials share: the ground picture of every shape but the square (RV1 to
// TH2) and the GROUND physics material and callback type.
void addGroundShapesAndPhysics(tavik::TK_Material& material);

}  // namespace script
