#pragma once
#include <cstddef>
#include <memory>
#include <vector>

#include "runtime/Sprite.h"
#include "tavik/platform/display/interfaces/TK_ITileView.h"
#include "tavik/platform/display/objects/TK_BmdShape.h"
#include "tavik/platform/pools/Pooled.h"

namespace tavik {

// The bitmap view of a compound tile: the material's repeating texture drawn into the view's
// own surface, clipped to the tile's shape (the whole cell with `alwaysRectTexture`), under the
// variant's parts, bottom first. The texture pattern starts afresh at every room's top-left
// corner. Pooled: create() and dispose(). Held through std::shared_ptr.
class TK_BmdCompoundTileView : public runtime::Sprite,
                               public TK_ITileView,
                               public Pooled<TK_BmdCompoundTileView, std::shared_ptr<TK_BmdCompoundTileView>> {
 public:
  static std::shared_ptr<TK_BmdCompoundTileView> create();
  using Pooled<TK_BmdCompoundTileView, std::shared_ptr<TK_BmdCompoundTileView>>::poolLength;

  TK_BmdCompoundTileView();

  // A compound material draws its texture and parts; any other material only its parts.
  void redraw(TK_Tile& tile) override;
  void setPosition(int x, int y) override;
  void dispose() override;
  runtime::Rectangle rect() const override;
  double alpha() const override { return DisplayObject::alpha(); }
  void setAlpha(double v) override { DisplayObject::setAlpha(v); }
  // Releases the parts and the texture; the view stays usable.
  void destructor();

  bool alwaysRectTexture = false;
  bool smoothing = false;
  std::vector<std::shared_ptr<TK_BmdShape>> tileParts;
};

}  // namespace tavik
