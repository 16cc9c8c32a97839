#pragma once
// How a material hands a tile its view, so that `view` always names what the tile owns.
#include <memory>

#include "tavik/platform/display/views/TK_View.h"
#include "tavik/platform/map/TK_Tile.h"

namespace tavik {

// A fresh pooled view of the display mode in use (GpuView in GPU mode, else BmdView), owned by
// the tile through gpuView or bmdView and reached through `view`.
template <class GpuView, class BmdView>
void giveTileView(TK_Tile& tile) {
  if (TK_View::gpuMode) {
    std::shared_ptr<GpuView> view = GpuView::create();
    tile.view = view.get();
    tile.gpuView = std::move(view);
    return;
  }
  std::shared_ptr<BmdView> view = BmdView::create();
  tile.view = view.get();
  tile.bmdView = std::move(view);
}

}  // namespace tavik
