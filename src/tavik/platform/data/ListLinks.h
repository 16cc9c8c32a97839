#pragma once

namespace tavik {

// Link policies of the engine's intrusive lists (see IntrusiveList).

// Membership flags written next to an item's back reference.
struct NoFlag {
  template <class T>
  static void set(T&, bool) {}
};
struct IsAddedFlag {
  template <class T>
  static void set(T& item, bool on) { item.isAdded = on; }
};
struct InListFlag {
  template <class T>
  static void set(T& item, bool on) { item.inList = on; }
};

// Items with a back reference `list` and a membership flag.
template <class Flag, bool Strict>
struct BackRefLinks {
  static constexpr bool kTracked = true;
  static constexpr bool kMoves = false;
  static constexpr bool kStrict = Strict;
  template <class T>
  static auto owner(const T& item) { return item.list; }
  template <class T, class L>
  static void attach(T& item, L* list) {
    item.list = list;
    Flag::set(item, true);
  }
  template <class T>
  static void detach(T& item) {
    item.list = nullptr;
    Flag::set(item, false);
  }
};

// Game objects: the back reference `objectList`; adding moves an object between lists.
struct ObjectLinks {
  static constexpr bool kTracked = true;
  static constexpr bool kMoves = true;
  static constexpr bool kStrict = false;
  template <class T>
  static auto owner(const T& item) { return item.objectList; }
  template <class T, class L>
  static void attach(T& item, L* list) { item.objectList = list; }
  template <class T>
  static void detach(T& item) { item.objectList = nullptr; }
};

// Items with links only; the list cannot tell which list holds them.
template <class List>
struct UntrackedLinks {
  static constexpr bool kTracked = false;
  static constexpr bool kMoves = false;
  static constexpr bool kStrict = true;
  template <class T>
  static List* owner(const T&) { return nullptr; }
  template <class T, class L>
  static void attach(T&, L*) {}
  template <class T>
  static void detach(T&) {}
};

}  // namespace tavik
