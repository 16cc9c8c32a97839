/*
 * Shows one named picture. redraw() turns the tile into a name through simpleTileName, and
 * redrawByName() fetches the texture and hands it to a single shape child, made for the first
 * picture and reused until destructor() drops it. dispose() detaches the view, drops the shape and
 * resets the placement before pooling.
 */
#include "tavik/platform/map/views/TK_BmdTileView.h"

#include <typeinfo>

#include "tavik/platform/map/TK_Material.h"
#include "tavik/platform/map/TK_Tile.h"
#include "tavik/platform/map/views/TileViewContent.h"
#include "tavik/platform/textures/TK_BmdAssets.h"

namespace tavik {
std::shared_ptr<TK_BmdTileView> TK_BmdTileView::create() {
  // Set here and not in the constructor, where typeid would name this class even while a subclass
  // is being built.
  return acquire([](TK_BmdTileView& view) { view.notExtended = true; });
}

TK_BmdTileView::TK_BmdTileView() {
  setMouseEnabled(false);
  setMouseChildren(false);
}

void TK_BmdTileView::redraw(TK_Tile& tile) {
  redrawByName(simpleTileName(tile));
}

void TK_BmdTileView::redrawByName(const std::string& name) {
  if (name.empty()) {
    destructor();
    return;
  }
  std::shared_ptr<TK_BmdTexture> frame = TK_BmdAssets::getTextureByName(name);
  if (!tileView) {
    tileView = TK_BmdShape::create(std::move(frame), smoothing);
    addChild(tileView);
  } else {
    tileView->setFrame(std::move(frame));
    tileView->setSmoothing(smoothing);
  }
}

void TK_BmdTileView::setPosition(int x, int y) {
  setX(x);
  setY(y);
}

runtime::Rectangle TK_BmdTileView::rect() const { return getBounds(this); }

void TK_BmdTileView::destructor() {
  if (!tileView) return;
  removeChild(tileView.get());
  tileView->dispose();
  tileView.reset();
}

void TK_BmdTileView::releaseView() {
  if (auto* p = parent()) p->removeChild(this);
  destructor();
}

void TK_BmdTileView::dispose() {
  if (isPooled()) return;
  releaseView();
  setAlpha(1);
  setX(0);
  setY(0);
  notExtended = typeid(*this) == typeid(TK_BmdTileView);
  release();
}

}  // namespace tavik
