/*
 * Draws a compound tile with GPU sprites. redraw() drops the old sprites, reads the content
 * through compoundTileContent, lets drawTexture() map a window of the material's texture onto the
 * tile's shape, and stacks one sprite per part above it. The window is computed from x() and y()
 * at that moment, so a later setPosition() moves the view but leaves the window as it was until
 * the next redraw().
 */
#include "tavik/platform/map/views/TK_GpuCompoundTileView.h"

#include <cmath>

#include "runtime/gpu/GpuTexture.h"
#include "tavik/platform/constatns/TK_TileShape.h"
#include "tavik/platform/constatns/TK_TileTexturePoints.h"
#include "tavik/platform/display/objects/TK_GpuSprite.h"
#include "tavik/platform/map/TK_Tile.h"
#include "tavik/platform/map/views/TileViewContent.h"

namespace tavik {

std::shared_ptr<TK_GpuCompoundTileView> TK_GpuCompoundTileView::create() { return acquire(); }

TK_GpuCompoundTileView::TK_GpuCompoundTileView() { setTouchable(false); }

void TK_GpuCompoundTileView::redraw(TK_Tile& tile) {
  destructor();
  const CompoundTileContent content = compoundTileContent(tile);
  if (content.textureName) drawTexture(tile, *content.textureName, content.cellSize);
  if (!content.parts) return;
  for (const std::string& name : *content.parts) {
    // A missing texture throws here. The parts added before it are already in tileParts, so the
    // next redraw() or dispose() still removes them.
    auto part = std::make_shared<TK_GpuSprite>(requiredGpuTexture(name));
    part->setTouchable(false);
    addChild(part);
    tileParts.push_back(std::move(part));
  }
}

void TK_GpuCompoundTileView::drawTexture(const TK_Tile& tile, const std::string& textureName, double s) {
  std::shared_ptr<runtime::GpuTexture> t = requiredGpuTexture(textureName);
  const double w = t->width(), h = t->height();
  // The largest whole number of cells that fits: a texture 100 wide with cells of 32 is used up to
  // 96, so the window never runs into the leftover strip.
  const double cutW = w - std::fmod(w, s), cutH = h - std::fmod(h, s);
  std::vector<runtime::Point> points =
      TK_TileTexturePoints::getShapePoints(alwaysRectTexture ? TK_TileShape::RC1 : tile.shapeIndex, s);
  // A texture narrower than a cell, and shapes without corner points, show no texture.
  if (points.size() < 3 || !(s > 0) || !(cutW > 0) || !(cutH > 0)) return;
  runtime::Point pivot = t->hasPivot() ? t->pivot() : runtime::Point{};
  tileTexture = std::make_shared<TK_GpuSprite>(t);
  tileTexture->setTouchable(false);
  // The corners are placed in the view's own space: the texture's pivot only shifts the window.
  tileTexture->setPivotX(0);
  tileTexture->setPivotY(0);
  addChildAt(tileTexture, 0);
  runtime::GpuVertexData& v = tileTexture->vertexData();
  for (int i = 0; i < 4; ++i) {
    // A shape with three points repeats point 2 as the fourth vertex, which flattens one of the
    // quad's two triangles and leaves the other as the shape.
    const runtime::Point& p = points[static_cast<std::size_t>(i < static_cast<int>(points.size()) ? i : 2)];
    v.setPosition(i, p.x, p.y);
  }
  // With x 160, a cell of 32 and cutW 96, the window starts at 64 and ends at 96, plus the pivot.
  // Below it is divided by the full width w, not cutW, because texture coordinates run from 0 to 1
  // over the whole texture.
  const double wx = pivot.x + std::fmod(x(), cutW), wy = pivot.y + std::fmod(y(), cutH);
  v.setTexCoords(0, wx / w, wy / h);
  v.setTexCoords(1, (wx + s) / w, wy / h);
  v.setTexCoords(2, wx / w, (wy + s) / h);
  v.setTexCoords(3, (wx + s) / w, (wy + s) / h);
  tileTexture->onVertexDataChanged();
}

void TK_GpuCompoundTileView::setPosition(int x, int y) {
  setX(x);
  setY(y);
}

runtime::Rectangle TK_GpuCompoundTileView::rect() const { return getBounds(this); }

void TK_GpuCompoundTileView::destructor() {
  // Only a sprite that is still a child of this view is removed; one moved to another parent is
  // merely let go.
  if (tileTexture && tileTexture->parent() == this) removeChild(tileTexture.get(), true);
  tileTexture.reset();
  for (auto& part : tileParts)
    if (part->parent() == this) removeChild(part.get(), true);
  tileParts.clear();
}

void TK_GpuCompoundTileView::dispose() {
  TK_GpuContainer::dispose();
  if (auto* p = parent()) p->removeChild(this);
  destructor();
  setAlpha(1);
  setX(0);
  setY(0);
  alwaysRectTexture = false;
  Pooled::release();
}

}  // namespace tavik
