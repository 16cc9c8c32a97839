/*
 * Sets up a tile material with one texture and five tile shapes, then adjusts the view that the
 * base class makes for a tile.
 */
#include "script/materials/TextureMaterial.h"

#include "runtime/ClassRegistry.h"
#include "tavik/platform/constatns/TK_TileShape.h"
#include "tavik/platform/map/TK_Tile.h"
#include "tavik/platform/map/views/TK_BmdCompoundTileView.h"
#include "tavik/platform/map/views/TK_GpuCompoundTileView.h"

namespace script {

using tavik::TK_TileShape;

TextureMaterial::TextureMaterial() : TK_CompoundMaterial("GroundTexture", "F", false) {
  runtime::ClassInfo texture;
  texture.qualifiedName = texture.shortName = "GroundTexture";
  setTexture(texture);
  addTiles(TK_TileShape::RC1);
  // RV1, RV2, RH1 and RH2 each come with three edge picture names, whereas RC1 above is added with
  // none.
  addTiles(TK_TileShape::RV1, {"GroundBack_RV1_1", "GroundBack_RV1_2", "GroundBack_RV1_3"}, true);
  addTiles(TK_TileShape::RV2, {"GroundBack_RV2_1", "GroundBack_RV2_2", "GroundBack_RV2_3"}, true);
  addTiles(TK_TileShape::RH1, {"GroundBack_RH1_1", "GroundBack_RH1_2", "GroundBack_RH1_3"}, true);
  addTiles(TK_TileShape::RH2, {"GroundBack_RH2_1", "GroundBack_RH2_2", "GroundBack_RH2_3"}, true);
}

void TextureMaterial::createTileView(tavik::TK_Tile* tile) {
  TK_CompoundMaterial::createTileView(tile);
  // Both casts read tile->view, so the base call has to run first. A view of the other back end
  // makes the cast null and is skipped.
  if (auto* bmd = dynamic_cast<tavik::TK_BmdCompoundTileView*>(tile->view)) bmd->alwaysRectTexture = true;
  if (auto* gpu = dynamic_cast<tavik::TK_GpuCompoundTileView*>(tile->view)) gpu->alwaysRectTexture = true;
}

}  // namespace script
