#include "tavik/platform/map/views/TK_BmdTileView.h"

#include <typeinfo>
#include <vector>

#include "tavik/platform/map/TK_Material.h"
#include "tavik/platform/map/TK_Tile.h"
#include "tavik/platform/textures/TK_BmdAssets.h"

namespace tavik {
namespace {

std::vector<std::shared_ptr<TK_BmdTileView>>& pool() {
  static auto* views = new std::vector<std::shared_ptr<TK_BmdTileView>>();
  return *views;
}

}  // namespace

std::shared_ptr<TK_BmdTileView> TK_BmdTileView::create() {
  auto& free = pool();
  std::shared_ptr<TK_BmdTileView> view;
  if (free.empty()) {
    view = std::make_shared<TK_BmdTileView>();
  } else {
    view = std::move(free.back());
    free.pop_back();
  }
  view->pooled_ = false;
  view->notExtended = true;
  return view;
}

std::size_t TK_BmdTileView::poolLength() { return pool().size(); }

TK_BmdTileView::TK_BmdTileView() {
  setMouseEnabled(false);
  setMouseChildren(false);
}

void TK_BmdTileView::redraw(TK_Tile& tile) {
  const std::string* name = tile.material ? tile.material->getTileName(tile) : nullptr;
  redrawByName(name ? *name : std::string());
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

void TK_BmdTileView::release() {
  if (auto* p = parent()) p->removeChild(this);
  destructor();
}

void TK_BmdTileView::dispose() {
  release();
  setAlpha(1);
  setX(0);
  setY(0);
  notExtended = typeid(*this) == typeid(TK_BmdTileView);
  if (!notExtended || pooled_) return;
  pooled_ = true;
  pool().push_back(std::static_pointer_cast<TK_BmdTileView>(shared_from_this()));
}

}  // namespace tavik
