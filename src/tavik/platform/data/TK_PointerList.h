#pragma once
#include "tavik/platform/data/IntrusiveList.h"
#include "tavik/platform/data/ListLinks.h"
#include "tavik/platform/data/TK_ObjectPointer.h"

namespace tavik {

// Object pointers linked through their own `next`, `prev`, `list` and `inList`. A pointer that is
// in any pointer list already is not added again. Owns no pointer until removeAll() returns them.
class TK_PointerList final
    : public IntrusiveList<TK_PointerList, TK_ObjectPointer, BackRefLinks<InListFlag, false>> {
 public:
  // `debug` changes nothing.
  explicit TK_PointerList(bool debug = false) : debug(debug) {}
  TK_PointerList(const TK_PointerList&) = delete;
  TK_PointerList& operator=(const TK_PointerList&) = delete;

  // Disposes every pointer back into the pointer pool.
  void removeAll();

  bool debug;
};

}  // namespace tavik
