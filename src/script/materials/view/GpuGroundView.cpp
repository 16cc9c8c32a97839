/*
 * Recycles GPU ground views: dispose clears a view before release puts it back in the pool.
 */
#include "script/materials/view/GpuGroundView.h"

namespace script {

std::shared_ptr<GpuGroundView> GpuGroundView::create() { return Pool::acquire(); }

void GpuGroundView::dispose() {
  if (Pool::isPooled()) return;
  TK_GpuTileView::dispose();
  grassTile = nullptr;
  Pool::release();
}

}  // namespace script
