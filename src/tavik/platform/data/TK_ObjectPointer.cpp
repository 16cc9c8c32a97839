#include "tavik/platform/data/TK_ObjectPointer.h"

#include "tavik/platform/data/TK_PointerList.h"
#include "tavik/platform/pools/TK_FreeList.h"

namespace tavik {

TK_ObjectPointer* TK_ObjectPointer::create(TK_GameObject* object) {
  TK_ObjectPointer* p = TK_FreeList<TK_ObjectPointer>::take();
  if (!p) p = new TK_ObjectPointer();
  p->pooled_ = false;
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
  if (pooled_) return;
  pooled_ = true;
  TK_FreeList<TK_ObjectPointer>::put(this);
}

std::size_t TK_ObjectPointer::poolSize() { return TK_FreeList<TK_ObjectPointer>::size(); }

}  // namespace tavik
