#include "script/materials/GrassMaterial.h"

#include "tavik/platform/constatns/TK_TileShape.h"

namespace script {

using tavik::TK_TileShape;

GrassMaterial::GrassMaterial() : TK_Material("Grass", "B", false) {
  hidden = true;
  // RC1: 0 ends on the left, 1 on the right, 2 and 3 run on, 4 ends on both sides.
  // RH2: 0 and 1 run on, 2 ends on the left, 3 on the right, 4 on both sides.
  addTiles(TK_TileShape::RC1, {"Grass_RC1_3", "Grass_RC1_4", "Grass_RC1_1", "Grass_RC1_2", "Grass_RC1_5"});
  addTiles(TK_TileShape::RH2, {"Grass_RC5_1", "Grass_RC5_2", "Grass_RC5_3", "Grass_RC5_4", "Grass_RC5_5"});
  addTiles(TK_TileShape::RH1, {"Grass_RC1_1", "Grass_RC1_2"}, true);
  addTiles(TK_TileShape::TP1, {"Grass_TP1_1", "Grass_TP1_2", "Grass_TP1_3"});
  addTiles(TK_TileShape::TP2, {"Grass_TP2_1", "Grass_TP2_2", "Grass_TP2_3"});
  addTiles(TK_TileShape::TH1, {"Grass_TH1_1", "Grass_TH1_2"});
  addTiles(TK_TileShape::TH2, {"Grass_TH2_1", "Grass_TH2_2"});
  addTiles(TK_TileShape::TR1, {"Grass_TR1_1", "Grass_TR1_2"});
  addTiles(TK_TileShape::TR2, {"Grass_TR2_1", "Grass_TR2_2"});
  addTiles(TK_TileShape::RV1, {"Grass_RV1_1"});
  addTiles(TK_TileShape::RV2, {"Grass_RV2_1"});
}

}  // namespace script
