#pragma once
#include <cstddef>
#include <functional>
#include <unordered_map>

#include "runtime/Delegate.h"
#include "tavik/platform/pools/Pooled.h"

namespace tavik {

// Hash of a callback for a signal's index: by its bound object (functions and closures share
// one bucket; equality still tells them apart).
template <class Callback>
struct CallbackHash {
  std::size_t operator()(const Callback& c) const { return std::hash<void*>{}(c.object()); }
};

// One registration of a signal: its callback, its once flag and its links in the signal's chain.
// Nodes are pooled for all signals of one argument form; a free node has no callback, once false
// and no links. Made only through create().
template <class... A>
class TK_Listener : public Pooled<TK_Listener<A...>> {
 public:
  using Callback = runtime::Delegate<void(A...)>;
  using Index = std::unordered_map<Callback, TK_Listener*, CallbackHash<Callback>>;

  static TK_Listener* create(const Callback& callback, bool once = false) {
    return TK_Listener::acquire([&](TK_Listener& node) {
      node.callback = callback;
      node.once = once;
    });
  }

  void dispose() {
    callback = Callback();
    once = false;
    next = nullptr;
    prev = nullptr;
    removed = false;
    if (!indexEntry.empty()) indexEntry.key() = Callback();
    this->release();
  }

  Callback callback;
  bool once = false;
  TK_Listener* next = nullptr;  // the next older registration
  TK_Listener* prev = nullptr;

  // engine-internal
  bool removed = false;                 // unlinked during a dispatch, recycled when it ends
  typename Index::node_type indexEntry;  // the signal's index entry, kept for reuse

 private:
  friend class Pooled<TK_Listener>;
  TK_Listener() = default;
};

}  // namespace tavik
