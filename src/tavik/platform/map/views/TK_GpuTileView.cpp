/*
 * Shows one named GPU texture. redraw() gets the name from simpleTileName, and redrawByName()
 * looks the texture up and puts it into a single image child, created on first use and kept until
 * destructor(). release() does the part of the teardown that subclasses share, and dispose() adds
 * the resets and the pooling.
 */
#include "tavik/platform/map/views/TK_GpuTileView.h"

#include <typeinfo>

#include "runtime/gpu/GpuImage.h"
#include "runtime/gpu/GpuTexture.h"
#include "tavik/platform/map/TK_Material.h"
#include "tavik/platform/map/TK_Tile.h"
#include "tavik/platform/map/views/TileViewContent.h"

namespace tavik {

std::shared_ptr<TK_GpuTileView> TK_GpuTileView::create() {
  return acquire([](TK_GpuTileView& view) { view.notExtended = true; });
}

TK_GpuTileView::TK_GpuTileView() { setTouchable(false); }

void TK_GpuTileView::redraw(TK_Tile& tile) {
  redrawByName(simpleTileName(tile));
}

void TK_GpuTileView::redrawByName(const std::string& name) {
  if (name.empty()) {
    destructor();
    return;
  }
  std::shared_ptr<runtime::GpuTexture> texture = requiredGpuTexture(name);
  if (!tileView) {
    tileView = std::make_shared<runtime::GpuImage>(std::move(texture));
    tileView->setTouchable(false);
    addChild(tileView);
  } else {
    tileView->setTexture(std::move(texture));
    // The new texture may differ in size from the last one, so the image is fitted to it again.
    tileView->readjustSize();
  }
}

void TK_GpuTileView::setPosition(int x, int y) {
  setX(x);
  setY(y);
}

runtime::Rectangle TK_GpuTileView::rect() const { return getBounds(this); }

void TK_GpuTileView::destructor() {
  if (!tileView) return;
  if (tileView->parent() == this) removeChild(tileView.get(), true);
  tileView.reset();
}

void TK_GpuTileView::release() {
  TK_GpuContainer::dispose();
  if (auto* p = parent()) p->removeChild(this);
  destructor();
}

void TK_GpuTileView::dispose() {
  release();
  setAlpha(1);
  setX(0);
  setY(0);
  notExtended = typeid(*this) == typeid(TK_GpuTileView);
  // A subclass instance must not enter this class's pool, so it is left for its own dispose() to
  // return. The call is qualified because this class's release() hides the pool's.
  if (notExtended) Pooled::release();
}

}  // namespace tavik
