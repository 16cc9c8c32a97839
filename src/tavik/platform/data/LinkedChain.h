#pragma once
#include <cstdint>

namespace tavik {

// The head of a doubly linked chain whose links are the items' own `next` and `prev` fields.
// New items go in at the head, so a walk from `firstItem` runs newest first. Owns no item.
template <class Item>
struct LinkedChain {
  Item* firstItem = nullptr;

  void linkHead(Item* item) {
    item->next = firstItem;
    if (firstItem) firstItem->prev = item;
    firstItem = item;
  }

  // Joins the item's neighbours and clears its `prev`; its `next` stays, so a walk that stands
  // on the item can still go on to what followed it.
  void unlinkKeepNext(Item* item) {
    if (firstItem == item) firstItem = item->next;
    if (item->prev) item->prev->next = item->next;
    if (item->next) item->next->prev = item->prev;
    item->prev = nullptr;
  }

  void unlink(Item* item) {
    unlinkKeepNext(item);
    item->next = nullptr;
  }

  // Takes items from the head one by one; the head moves on before `visit` sees the item, so
  // `visit` may unlink further items of this chain. `visit` resets or recycles the item.
  template <class F>
  void drain(F&& visit) {
    while (Item* item = firstItem) {
      firstItem = item->next;
      if (firstItem) firstItem->prev = nullptr;
      visit(item);
    }
  }

  // Counted by a walk from the head.
  std::uint32_t count() const {
    std::uint32_t n = 0;
    for (Item* i = firstItem; i; i = i->next) ++n;
    return n;
  }
};

}  // namespace tavik
