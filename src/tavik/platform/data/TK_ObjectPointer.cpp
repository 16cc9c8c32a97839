/*
 * Hands out list nodes and takes them back, unlinked and reset.
 */
#include "tavik/platform/data/TK_ObjectPointer.h"

#include "tavik/platform/data/TK_PointerList.h"

namespace tavik {

TK_ObjectPointer* TK_ObjectPointer::create(TK_GameObject* object) {
  return acquire([&](TK_ObjectPointer& p) { p.object = object; });
}

void TK_ObjectPointer::removeFromList() {
  if (inList && list) list->removeItem(this);
}

void TK_ObjectPointer::dispose() {
  // Runs while `list` and the links are still set, as unlinking needs them to join the neighbours.
  removeFromList();
  inList = false;
  object = nullptr;
  next = nullptr;
  prev = nullptr;
  list = nullptr;
  release();
}

}  // namespace tavik
