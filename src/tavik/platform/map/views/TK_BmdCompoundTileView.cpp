/*
 * Draws a compound tile with bitmaps. redraw() empties the view, asks compoundTileContent for the
 * material's texture and part names, fills the tile's shape on the view's own graphics and adds
 * one child per part. The children are also kept in tileParts, which destructor() walks to detach
 * and dispose them; redraw() and dispose() both go through it, so no part outlives the content it
 * was made for.
 */
#include "tavik/platform/map/views/TK_BmdCompoundTileView.h"

#include <cmath>

#include "runtime/Matrix.h"
#include "tavik/platform/constatns/TK_TileShapePoints.h"
#include "tavik/platform/map/TK_Tile.h"
#include "tavik/platform/map/views/TileViewContent.h"
#include "tavik/platform/textures/TK_BmdAssets.h"

namespace tavik {
namespace {

// Shared by every instance for its texture fill.
runtime::Matrix& textureMatrix() {
  static auto* m = new runtime::Matrix();
  return *m;
}

}  // namespace

std::shared_ptr<TK_BmdCompoundTileView> TK_BmdCompoundTileView::create() { return acquire(); }

TK_BmdCompoundTileView::TK_BmdCompoundTileView() {
  setMouseEnabled(false);
  setMouseChildren(false);
}

void TK_BmdCompoundTileView::redraw(TK_Tile& tile) {
  destructor();
  const CompoundTileContent content = compoundTileContent(tile);
  if (content.textureName) {
    std::shared_ptr<TK_BmdTexture> frame = TK_BmdAssets::getTextureByName(*content.textureName);
    const double s = content.cellSize;
    if (frame && frame->bitmapData && s > 0) {
      double w = frame->bitmapData->width(), h = frame->bitmapData->height();
      runtime::Matrix& m = textureMatrix();
      // The pattern is shifted back by the cell's offset within one texture repeat, so
      // neighbouring cells join without a seam. With col 5, a cell of 32 and a texture 96 wide,
      // 160 mod 96 is 64, and the cell's left edge shows texture column 64.
      m = runtime::Matrix::translation(w > 0 ? -std::fmod(tile.col * s, w) : 0, h > 0 ? -std::fmod(tile.row * s, h) : 0);
      graphics().beginBitmapFill(frame->bitmapData, &m, true, false);
      TK_TileShapePoints::drawTile(graphics(), s, alwaysRectTexture ? TK_TileShape::RC1 : tile.shapeIndex);
    }
  }
  if (!content.parts) return;
  for (const std::string& name : *content.parts) {
    auto part = TK_BmdShape::create(TK_BmdAssets::getTextureByName(name), smoothing);
    addChild(part);
    tileParts.push_back(std::move(part));
  }
}

void TK_BmdCompoundTileView::setPosition(int x, int y) {
  setX(x);
  setY(y);
}

runtime::Rectangle TK_BmdCompoundTileView::rect() const { return getBounds(this); }

void TK_BmdCompoundTileView::destructor() {
  graphics().clear();
  for (auto& part : tileParts) {
    removeChild(part.get());
    part->dispose();
  }
  tileParts.clear();
}

void TK_BmdCompoundTileView::dispose() {
  // A view already in the pool is left alone, so a repeated call cannot release it twice.
  if (isPooled()) return;
  if (auto* p = parent()) p->removeChild(this);
  destructor();
  setAlpha(1);
  setX(0);
  setY(0);
  alwaysRectTexture = false;
  release();
}

}  // namespace tavik
