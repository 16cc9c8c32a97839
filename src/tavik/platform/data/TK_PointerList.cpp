/*
 * Empties the list by handing each drained pointer to its own dispose().
 */
#include "tavik/platform/data/TK_PointerList.h"

namespace tavik {

void TK_PointerList::removeAll() {
  drain([](TK_ObjectPointer* pointer) { pointer->dispose(); });
}

}  // namespace tavik
