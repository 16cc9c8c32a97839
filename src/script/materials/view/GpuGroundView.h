#pragma once
#include <memory>

#include "tavik/platform/map/views/TK_GpuTileView.h"
#include "tavik/platform/pools/Pooled.h"

namespace tavik {
class TK_Tile;
}

namespace script {

// The GPU view of a ground tile, the twin of BmdGroundView on the GPU tile view: it refers to
// the grass tile of its ground tile (not owned). Pooled in a pool of its own: create() and
// dispose(); held through std::shared_ptr.
class GpuGroundView : public tavik::TK_GpuTileView,
                      public tavik::Pooled<GpuGroundView, std::shared_ptr<GpuGroundView>> {
  using Pool = tavik::Pooled<GpuGroundView, std::shared_ptr<GpuGroundView>>;

 public:
  static std::shared_ptr<GpuGroundView> create();
  using Pool::poolLength;

  GpuGroundView() = default;

  // The base dispose, `grassTile` cleared, then back to this class's pool; the grass tile is
  // left alone. A second call does nothing.
  void dispose() override;

  tavik::TK_Tile* grassTile = nullptr;
};

}  // namespace script
