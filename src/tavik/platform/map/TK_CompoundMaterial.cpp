#include "tavik/platform/map/TK_CompoundMaterial.h"

#include "runtime/Errors.h"
#include "tavik/platform/display/views/TK_View.h"
#include "tavik/platform/map/TK_Tile.h"
#include "tavik/platform/map/views/TK_BmdCompoundTileView.h"
#include "tavik/platform/map/views/TK_GpuCompoundTileView.h"

namespace tavik {

void TK_CompoundMaterial::addTiles(std::uint32_t tileShapeType, const std::vector<TileVariantSpec>& tiles,
                                   bool autoRandomize) {
  declare(tileShapeType, tiles, autoRandomize, true);
}

void TK_CompoundMaterial::setTexture(const runtime::ClassInfo& textureClass) {
  textureName = textureClass.qualifiedName;
  hasTexture = true;
}

void TK_CompoundMaterial::createTileView(TK_Tile* tile) {
  if (TK_View::gpuMode) {
    std::shared_ptr<TK_GpuCompoundTileView> view = TK_GpuCompoundTileView::create();
    tile->view = view.get();
    tile->gpuView = std::move(view);
    return;
  }
  std::shared_ptr<TK_BmdCompoundTileView> view = TK_BmdCompoundTileView::create();
  tile->view = view.get();
  tile->bmdView = std::move(view);
}

}  // namespace tavik
