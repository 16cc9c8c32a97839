/*
 * Sets up the plain ground and holds the shape list that GroundMaterial's constructor uses too, so
 * a change in the helper reaches both materials.
 */
#include "script/materials/GroundOld.h"

#include "script/constants/CallbackTypes.h"
#include "script/constants/Friction.h"
#include "tavik/platform/constatns/TK_TileShape.h"

namespace script {

using tavik::TK_TileShape;

GroundOld::GroundOld() : TK_Material("Ground", "A", true) {
  addTiles(TK_TileShape::RC1, {"Ground_RC1_1", "Ground_RC1_2", "Ground_RC1_3"}, true);
  addGroundShapesAndPhysics(*this);
  transparentPreview = true;
}

// RC1 is left to the caller because the two grounds differ there: GroundOld adds three pictures,
// GroundMaterial one, as it picks the square's name by cell. The physics material and callback
// type are overwritten here, so a caller wanting others must set them after this call.
void addGroundShapesAndPhysics(tavik::TK_Material& material) {
  material.addTiles(TK_TileShape::RV1, {"Ground_RV1_1"});
  material.addTiles(TK_TileShape::RV2, {"Ground_RV2_1"});
  material.addTiles(TK_TileShape::RH1, {"Ground_RH1_1"});
  material.addTiles(TK_TileShape::RH2, {"Ground_RH2_1"});
  material.addTiles(TK_TileShape::TR1, {"Ground_TR1_1"});
  material.addTiles(TK_TileShape::TR2, {"Ground_TR2_1"});
  material.addTiles(TK_TileShape::TR3, {"Ground_TR3_1"});
  material.addTiles(TK_TileShape::TR4, {"Ground_TR4_1"});
  material.addTiles(TK_TileShape::TP1, {"Ground_TP1_1"});
  material.addTiles(TK_TileShape::TP2, {"Ground_TP2_1"});
  material.addTiles(TK_TileShape::TP3, {"Ground_TP3_1"});
  material.addTiles(TK_TileShape::TP4, {"Ground_TP4_1"});
  material.addTiles(TK_TileShape::TH1, {"Ground_TH1_1"});
  material.addTiles(TK_TileShape::TH2, {"Ground_TH2_1"});
  material.physicMaterial = Friction::GROUND();
  material.physicCbType = CallbackTypes::GROUND;
}

}  // namespace script
