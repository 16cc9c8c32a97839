#include "tavik/platform/data/TK_ObjectPointer.h"

#include "tavik/platform/data/TK_PointerList.h"

namespace tavik {

TK_ObjectPointer* TK_ObjectPointer::create(TK_GameObject* object) {
  TK_ObjectPointer* p = takeFromPool();
  p->object = object;
  return p;
}

void TK_ObjectPointer::removeFromList() {
  if (inList && list) list->removeItem(this);
}

void TK_ObjectPointer::dispose() {
  removeFromList();
  inList = false;
  object = nullptr;
  next = nullptr;
  prev = nullptr;
  list = nullptr;
  returnToPool();
}

}  // namespace tavik
