/*
 * Reads from a tile's material what its views should show, so that the choice of names, cell size
 * and parts is made in one place. The results of compoundTileContent point into the material
 * rather than copying, so they are meant for use at once, while the material is alive and
 * unchanged.
 */
#include "tavik/platform/map/views/TileViewContent.h"

#include "runtime/Errors.h"
#include "runtime/gpu/GpuTexture.h"
#include "tavik/platform/data/TK_MapOptions.h"
#include "tavik/platform/map/TK_CompoundMaterial.h"
#include "tavik/platform/map/TK_Tile.h"
#include "tavik/platform/textures/TK_GpuAssets.h"

namespace tavik {

std::string simpleTileName(const TK_Tile& tile) {
  const std::string* name = tile.material ? tile.material->getTileName(tile) : nullptr;
  return name ? *name : std::string();
}

CompoundTileContent compoundTileContent(const TK_Tile& tile) {
  CompoundTileContent content;
  // The cast gives null for a tile without a material as well as for one that is not compound.
  const auto* compound = dynamic_cast<const TK_CompoundMaterial*>(tile.material);
  if (compound && compound->hasTexture) {
    content.textureName = &compound->textureName;
    // The map's cell size takes precedence over the material's own when map options are attached.
    content.cellSize = compound->mapOptions ? compound->mapOptions->cellSize : compound->cellSize;
  }
  if (tile.material) content.parts = tile.material->getVariant(tile.shapeIndex, tile.tileIndex);
  return content;
}

std::shared_ptr<runtime::GpuTexture> requiredGpuTexture(const std::string& name) {
  std::shared_ptr<runtime::GpuTexture> texture = TK_GpuAssets::getTextureByName(name);
  if (!texture) throw runtime::Error("No GPU texture is filed under the name \"" + name + "\"");
  return texture;
}

}  // namespace tavik
