#pragma once
#include <cassert>
#include <cstdint>

#include "tavik/platform/data/LinkedChain.h"

namespace tavik {

// The list logic shared by the engine's intrusive lists. `List` is the concrete list (CRTP);
// `Links` says how an item records the list it is in:
//   owner(item)         the list the item is linked in, or null (untracked: always null)
//   attach(item, list)  sets the back reference and membership flag
//   detach(item)        resets them
//   kTracked            the item has a back reference
//   kMoves              adding an item of another list of this kind moves it here
//   kStrict             adding a linked item or removing another list's item is a caller's
//                       mistake: it is ignored (and asserted in debug builds)
template <class List, class Item, class Links>
class IntrusiveList : public LinkedChain<Item> {
 public:
  // Links the item at the head.
  void addItem(Item* item) {
    if (isLinkedHere(item)) {
      assert(!Links::kStrict && "item is already in this list");
      return;
    }
    if (List* other = Links::owner(*item)) {
      if (!Links::kMoves) {
        assert(!Links::kStrict && "item is in another list");
        return;
      }
      other->removeItem(item);
    }
    this->linkHead(item);
    Links::attach(*item, self());
  }

  // Unlinks an item of this list and resets its links; an item of another list is ignored.
  void removeItem(Item* item) {
    if (!isLinkedHere(item)) {
      assert(!Links::kStrict && "item is not in this list");
      return;
    }
    this->unlink(item);
    Links::detach(*item);
  }

  // The number of items, counted by a walk.
  std::uint32_t length() const { return this->count(); }

 protected:
  // Unlinks every item and resets its links and back reference.
  void unlinkAll() { this->drain(&resetItem); }

  // Clears the links and back reference of an item that has left the chain.
  static void resetItem(Item* item) {
    item->next = nullptr;
    item->prev = nullptr;
    Links::detach(*item);
  }

 private:
  List* self() { return static_cast<List*>(this); }
  bool isLinkedHere(const Item* item) const {
    if constexpr (Links::kTracked) {
      return Links::owner(*item) == static_cast<const List*>(this);
    } else {
      return item == this->firstItem || item->prev != nullptr;
    }
  }
};

}  // namespace tavik
