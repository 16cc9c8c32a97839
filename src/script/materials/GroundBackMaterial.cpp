/*
 * Gives the material two pictures for a single shape, RC1, and switches physics off.
 */
#include "script/materials/GroundBackMaterial.h"

#include "tavik/platform/constatns/TK_TileShape.h"

namespace script {

GroundBackMaterial::GroundBackMaterial() : TK_Material("GroundBack", "D", false) {
  addTiles(tavik::TK_TileShape::RC1, {"GroundBack_RC1_1", "GroundBack_RC1_2"}, true);
}

}  // namespace script
