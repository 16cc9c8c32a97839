#pragma once
#include <string>

#include "runtime/ClassRegistry.h"
#include "tavik/platform/map/TK_Material.h"

namespace tavik {

// A material whose tiles stack several pictures (a variant may be a list of parts, bottom
// first) over an optional repeating texture clipped to the tile's shape.
class TK_CompoundMaterial : public TK_Material {
 public:
  using TK_Material::TK_Material;

  // Variants may be lists of pictures.
  void addTiles(std::uint32_t tileShapeType = 0, const std::vector<TileVariantSpec>& tiles = {},
                bool autoRandomize = false) override;
  void setTexture(const runtime::ClassInfo& textureClass);

  std::string textureName;
  bool hasTexture = false;

 protected:
  // A TK_BmdCompoundTileView (bitmap mode) or a TK_GpuCompoundTileView (GPU mode).
  void createTileView(TK_Tile* tile) override;
};

}  // namespace tavik
