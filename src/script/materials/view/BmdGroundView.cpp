/*
 * Recycles bitmap ground views: dispose clears a view before release puts it back in the pool.
 */
#include "script/materials/view/BmdGroundView.h"

namespace script {

std::shared_ptr<BmdGroundView> BmdGroundView::create() { return Pool::acquire(); }

void BmdGroundView::dispose() {
  if (Pool::isPooled()) return;
  TK_BmdTileView::dispose();
  grassTile = nullptr;
  Pool::release();
}

}  // namespace script
