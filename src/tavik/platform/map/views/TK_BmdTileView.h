#pragma once
#include <cstddef>
#include <memory>
#include <string>

#include "runtime/Sprite.h"
#include "tavik/platform/display/interfaces/TK_ITileView.h"
#include "tavik/platform/display/objects/TK_BmdShape.h"
#include "tavik/platform/pools/Pooled.h"

namespace tavik {

// The bitmap view of a simple tile: one picture, the material's getTileName for the tile, shown
// by a TK_BmdShape that is kept between redraws (only its frame changes). Pooled: create() and
// dispose(); a subclass keeps a pool of its own and returns itself there in its own dispose().
// Held through std::shared_ptr like every display object.
class TK_BmdTileView : public runtime::Sprite,
                       public TK_ITileView,
                       public Pooled<TK_BmdTileView, std::shared_ptr<TK_BmdTileView>> {
 public:
  static std::shared_ptr<TK_BmdTileView> create();
  using Pooled<TK_BmdTileView, std::shared_ptr<TK_BmdTileView>>::poolLength;

  TK_BmdTileView();

  void redraw(TK_Tile& tile) override;
  // Shows the picture of that name as redraw() would; the empty name shows nothing. The asset
  // store's errors pass through.
  void redrawByName(const std::string& name);
  void setPosition(int x, int y) override;
  void dispose() override;
  runtime::Rectangle rect() const override;
  double alpha() const override { return DisplayObject::alpha(); }
  void setAlpha(double v) override { DisplayObject::setAlpha(v); }
  // Releases the picture; the view stays usable.
  void destructor();

  bool smoothing = false;
  std::shared_ptr<TK_BmdShape> tileView;
  // The instance is of this class itself (not a subclass); known once the object is complete.
  bool notExtended = false;

 protected:
  // Takes the view off its parent and releases the picture; the pool is the caller's.
  void releaseView();
};

}  // namespace tavik
