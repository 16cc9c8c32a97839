/*
 * Lets a tile variant be a list of pictures and chooses the compound view classes for its tiles,
 * leaving the declaring of variants to the base class.
 */
#include "tavik/platform/map/TK_CompoundMaterial.h"

#include "runtime/Errors.h"
#include "tavik/platform/map/TK_Tile.h"
#include "tavik/platform/map/views/TK_BmdCompoundTileView.h"
#include "tavik/platform/map/views/TK_GpuCompoundTileView.h"
#include "tavik/platform/map/views/TileViewOwner.h"

namespace tavik {

void TK_CompoundMaterial::addTiles(std::uint32_t tileShapeType, const std::vector<TileVariantSpec>& tiles,
                                   bool autoRandomize) {
  declare(tileShapeType, tiles, autoRandomize, true);
}

void TK_CompoundMaterial::setTexture(const runtime::ClassInfo& textureClass) {
  // Only the class name is kept; hasTexture records that one was set.
  textureName = textureClass.qualifiedName;
  hasTexture = true;
}

void TK_CompoundMaterial::createTileView(TK_Tile* tile) { giveTileView<TK_GpuCompoundTileView, TK_BmdCompoundTileView>(*tile); }

}  // namespace tavik
