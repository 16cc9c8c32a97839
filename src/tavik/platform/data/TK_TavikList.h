#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace tavik {

// A doubly linked list of arbitrary objects whose links live in maps keyed by the item, with head,
// tail and, with `useIndexing`, each member's 0-based position from the head. An item is a member
// at most once. Holds the items by pointer and owns none. The fields are public: owners walk
// `items` directly. `weakKeys` is accepted and changes nothing.
template <class T>
class TK_TavikList {
 public:
  explicit TK_TavikList(bool weakKeys = false, bool useIndexing = false)
      : weakKeys(weakKeys), useIndexing(useIndexing) {}

  // Makes the item the head (a member is first removed).
  void addItem(T* item) {
    if (items.count(item)) removeItem(item);
    if (firstItem) {
      next[item] = firstItem;
      prev[firstItem] = item;
    } else {
      lastItem = item;
    }
    firstItem = item;
    items[item] = true;
    if (useIndexing) {
      for (auto& entry : indexes) ++entry.second;
      indexes[item] = 0;
    }
  }

  // Makes the item the tail (a member is first removed).
  void addItemToEnd(T* item) {
    if (items.count(item)) removeItem(item);
    int position = 0;
    if (lastItem) {
      prev[item] = lastItem;
      next[lastItem] = item;
      if (useIndexing) position = indexes[lastItem] + 1;
    } else {
      firstItem = item;
    }
    lastItem = item;
    items[item] = true;
    if (useIndexing) indexes[item] = position;
  }

  // Removes and returns the tail; null when empty.
  T* popItem() {
    T* item = lastItem;
    if (item) removeItem(item);
    return item;
  }

  // Removes and returns the head; null when empty.
  T* shiftItem() {
    T* item = firstItem;
    if (item) removeItem(item);
    return item;
  }

  // A non-member changes nothing.
  void removeItem(T* item) {
    if (!items.count(item)) return;
    if (useIndexing) {
      for (T* after = neighbour(next, item); after; after = neighbour(next, after)) --indexes[after];
      indexes.erase(item);
    }
    T* before = neighbour(prev, item);
    T* after = neighbour(next, item);
    if (firstItem == item) firstItem = after;
    if (lastItem == item) lastItem = before;
    if (before) {
      if (after) next[before] = after; else next.erase(before);
    }
    if (after) {
      if (before) prev[after] = before; else prev.erase(after);
    }
    next.erase(item);
    prev.erase(item);
    items.erase(item);
  }

  void removeAll() {
    firstItem = nullptr;
    lastItem = nullptr;
    items.clear();
    next.clear();
    prev.clear();
    indexes.clear();
  }

  // The item's position, or -1 when indexing is off or the item is no member.
  int getItemIndex(T* item) const {
    auto it = indexes.find(item);
    return useIndexing && it != indexes.end() ? it->second : -1;
  }

  // The members, in no defined order.
  std::vector<T*> getAsArray() const {
    std::vector<T*> out;
    out.reserve(items.size());
    for (auto& entry : items) out.push_back(entry.first);
    return out;
  }

  std::uint32_t length() const { return static_cast<std::uint32_t>(items.size()); }

  bool weakKeys;
  bool useIndexing;
  T* firstItem = nullptr;
  T* lastItem = nullptr;
  std::unordered_map<T*, T*> next;
  std::unordered_map<T*, T*> prev;
  std::unordered_map<T*, bool> items;
  std::unordered_map<T*, int> indexes;

 private:
  static T* neighbour(const std::unordered_map<T*, T*>& links, T* item) {
    auto it = links.find(item);
    return it == links.end() ? nullptr : it->second;
  }
};

}  // namespace tavik
