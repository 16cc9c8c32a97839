#pragma once
#include <cstddef>
#include <memory>
#include <string>

#include "tavik/platform/display/interfaces/TK_ITileView.h"
#include "tavik/platform/display/objects/TK_GpuContainer.h"
#include "tavik/platform/pools/Pooled.h"

namespace runtime {
class GpuImage;
}

namespace tavik {

// The GPU view of a simple tile: one untouchable GPU image of the texture filed under the
// material's getTileName for the tile, kept between redraws (only its texture changes). The view
// itself takes no touches. Pooled: create() and dispose(); a subclass keeps a pool of its own
// and returns itself there in its own dispose(). Held through std::shared_ptr.
class TK_GpuTileView : public TK_GpuContainer,
                       public TK_ITileView,
                       public Pooled<TK_GpuTileView, std::shared_ptr<TK_GpuTileView>> {
 public:
  static std::shared_ptr<TK_GpuTileView> create();

  TK_GpuTileView();

  void redraw(TK_Tile& tile) override;
  // Shows the texture of that name as redraw() would; the empty name shows nothing.
  // runtime::Error for a name with no texture in the GPU tables (a content error).
  void redrawByName(const std::string& name);
  void setPosition(int x, int y) override;
  void dispose() override;
  runtime::Rectangle rect() const override;
  double alpha() const override { return GpuDisplayObject::alpha(); }
  void setAlpha(double v) override { GpuDisplayObject::setAlpha(v); }
  // Releases the picture; the view stays usable.
  void destructor();

  std::shared_ptr<runtime::GpuImage> tileView;
  // The instance is of this class itself (not a subclass).
  bool notExtended = false;

 protected:
  // The base dispose, off the parent, the picture released; the pool is the caller's.
  void release();

 private:
  friend class Pooled<TK_GpuTileView, std::shared_ptr<TK_GpuTileView>>;
};

}  // namespace tavik
