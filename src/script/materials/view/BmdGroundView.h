#pragma once
#include <memory>

#include "tavik/platform/map/views/TK_BmdTileView.h"
#include "tavik/platform/pools/Pooled.h"

namespace tavik {
class TK_Tile;
}

namespace script {

// The bitmap view of a ground tile: a simple tile view that also refers to the grass tile the
// grass rule made for its ground tile (not owned: the grass tile lives in the same cell and
// goes with its room). Pooled in a pool of its own: create() and dispose(); held through
// std::shared_ptr like every display object.
class BmdGroundView : public tavik::TK_BmdTileView,
                      public tavik::Pooled<BmdGroundView, std::shared_ptr<BmdGroundView>> {
  using Pool = tavik::Pooled<BmdGroundView, std::shared_ptr<BmdGroundView>>;

 public:
  static std::shared_ptr<BmdGroundView> create();
  using Pool::poolLength;

  BmdGroundView() = default;

  // The base dispose (off the parent, picture released), `grassTile` cleared, then back to this
  // class's pool; the grass tile itself is left alone. A second call does nothing.
  void dispose() override;

  tavik::TK_Tile* grassTile = nullptr;
};

}  // namespace script
