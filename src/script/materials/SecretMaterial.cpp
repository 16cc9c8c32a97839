/*
 * Reuses the ground's three RC1 pictures, while the sensor flag and a callback type of its own set
 * it apart.
 */
#include "script/materials/SecretMaterial.h"

#include "script/constants/CallbackTypes.h"
#include "tavik/platform/constatns/TK_TileShape.h"

namespace script {

SecretMaterial::SecretMaterial() : TK_Material("Secret", "G", true) {
  addTiles(tavik::TK_TileShape::RC1, {"Ground_RC1_1", "Ground_RC1_2", "Ground_RC1_3"}, true);
  isSensor = true;
  transparentPreview = true;
  physicCbType = CallbackTypes::SECRET;
}

}  // namespace script
