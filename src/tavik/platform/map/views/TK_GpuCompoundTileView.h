#pragma once
#include <memory>
#include <vector>

#include "tavik/platform/display/interfaces/TK_ITileView.h"
#include "tavik/platform/display/objects/TK_GpuContainer.h"
#include "tavik/platform/pools/Pooled.h"

namespace tavik {

class TK_GpuSprite;

// The GPU view of a compound tile: the material's texture as the first child, a cell-sized
// window of it fitted onto the tile shape's corner points (the whole cell with
// `alwaysRectTexture`), then the variant's parts, bottom first. The window follows the view's
// position over the whole map, within the texture cut to whole cells; the view must be placed
// before it is redrawn. Untouchable. Pooled: create() and dispose(). Held through
// std::shared_ptr.
class TK_GpuCompoundTileView : public TK_GpuContainer,
                               public TK_ITileView,
                               public Pooled<TK_GpuCompoundTileView, std::shared_ptr<TK_GpuCompoundTileView>> {
 public:
  static std::shared_ptr<TK_GpuCompoundTileView> create();

  TK_GpuCompoundTileView();

  // A compound material draws its texture and parts; any other material only its parts.
  // runtime::Error for a name with no texture in the GPU tables (a content error).
  void redraw(TK_Tile& tile) override;
  void setPosition(int x, int y) override;
  void dispose() override;
  runtime::Rectangle rect() const override;
  double alpha() const override { return GpuDisplayObject::alpha(); }
  void setAlpha(double v) override { GpuDisplayObject::setAlpha(v); }
  // Releases the texture and the parts; the view stays usable.
  void destructor();

  bool alwaysRectTexture = false;
  std::vector<std::shared_ptr<TK_GpuSprite>> tileParts;
  std::shared_ptr<TK_GpuSprite> tileTexture;

 private:
  friend class Pooled<TK_GpuCompoundTileView, std::shared_ptr<TK_GpuCompoundTileView>>;
  void drawTexture(const TK_Tile& tile, const std::string& textureName, double cellSize);
};

}  // namespace tavik
