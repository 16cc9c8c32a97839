#pragma once
#include "tavik/platform/pools/Pooled.h"

namespace tavik {

class TK_GameObject;
class TK_PointerList;

// A pooled node that stands for one game object in a TK_PointerList, so that one object can be
// in many pointer lists at once. Made only through create(); never freed.
class TK_ObjectPointer : public Pooled<TK_ObjectPointer> {
 public:
  static TK_ObjectPointer* create(TK_GameObject* object);

  // Unlinks the node from its list (if any); the node keeps its object and stays out of the pool.
  void removeFromList();
  // Unlinks the node, resets it and returns it to the pool. A node that is in the pool already
  // (a list's removeAll put it there) is only reset.
  void dispose();

  TK_GameObject* object = nullptr;
  TK_PointerList* list = nullptr;
  bool inList = false;
  TK_ObjectPointer* next = nullptr;
  TK_ObjectPointer* prev = nullptr;

 private:
  friend class Pooled<TK_ObjectPointer>;
  TK_ObjectPointer() = default;
};

}  // namespace tavik
