#pragma once
#include <cstddef>
#include <vector>

#include "tavik/platform/pools/Pooled.h"
#include "tavik/platform/signals/TK_ListenerList.h"

namespace tavik {

// The engine's callback list, dispatched with the argument form A... throughout its life
// (nothing, a record, a string, an object or a game object). A callback is registered at most
// once; the newest runs first; once-callbacks are dropped after their call returns. Callbacks
// may add, remove and dispose during a dispatch: nodes removed then are skipped and recycled
// when the outermost dispatch ends. A callback bound to a pooled object whose life has ended
// (runtime::Delegate::expired) is dropped, uncalled, at the next dispatch. Pooled: create() and
// dispose(); the owner drops it after.
template <class... A>
class TK_Signal : public Pooled<TK_Signal<A...>> {
 public:
  using Callback = runtime::Delegate<void(A...)>;
  using Node = TK_Listener<A...>;

  static TK_Signal* create() {
    return TK_Signal::acquire();
  }

  // A second dispose does nothing.
  void dispose() {
    if (this->isPooled()) return;
    listeners.drain([this](Node* node) { recycle(node); });
    dictionary.clear();
    this->release();
  }

  bool has(const Callback& callback) const { return dictionary.find(callback) != dictionary.end(); }

  // Nothing happens for a registered callback: it keeps its once flag and its place.
  void add(const Callback& callback, bool once = false) {
    if (!callback || has(callback)) return;
    Node* node = Node::create(callback, once);
    listeners.add(node);
    if (node->indexEntry.empty()) {
      dictionary.emplace(callback, node);
    } else {
      node->indexEntry.key() = callback;
      node->indexEntry.mapped() = node;
      dictionary.insert(std::move(node->indexEntry));
    }
  }

  void addOnce(const Callback& callback) { add(callback, true); }

  void remove(const Callback& callback) {
    auto it = dictionary.find(callback);
    if (it == dictionary.end()) return;
    Node* node = it->second;
    listeners.unlinkKeepNext(node);
    recycle(node);
  }

  void dispatch(A... args) {
    DispatchScope scope;
    for (Node* node = listeners.firstItem; node;) {
      Node* next = node->next;
      if (!node->removed && node->callback.expired()) {
        remove(node->callback);  // bound to a life of its object that has ended
      } else if (!node->removed) {
        node->callback(args...);
        if (node->once && !node->removed) remove(node->callback);
      }
      node = next;
    }
  }

  // The one-argument forms: the same walk.
  void dispatchWithArgs(A... args) requires(sizeof...(A) == 1) { dispatch(args...); }
  void dispatchWithString(A... args) requires(sizeof...(A) == 1) { dispatch(args...); }
  void dispatchWithObject(A... args) requires(sizeof...(A) == 1) { dispatch(args...); }
  void dispatchWithGameObject(A... args) requires(sizeof...(A) == 1) { dispatch(args...); }

  // engine-internal
  TK_ListenerList<A...> listeners;
  typename Node::Index dictionary;

 private:
  friend class Pooled<TK_Signal>;
  TK_Signal() = default;

  // Takes the node's index entry out for reuse and recycles the node, or, while any dispatch of
  // this argument form runs, marks it removed and keeps its `next` for the walks that stand on it.
  void recycle(Node* node) {
    node->indexEntry = dictionary.extract(node->callback);
    if (dispatchDepth() > 0) {
      node->removed = true;
      node->once = false;
      pending().push_back(node);
    } else {
      node->dispose();
    }
  }

  struct DispatchScope {
    DispatchScope() { ++dispatchDepth(); }
    ~DispatchScope() {
      if (--dispatchDepth() > 0) return;
      auto& nodes = pending();
      for (Node* node : nodes) node->dispose();
      nodes.clear();
    }
  };
  static int& dispatchDepth() {
    static int depth = 0;
    return depth;
  }
  static std::vector<Node*>& pending() {
    static auto* nodes = new std::vector<Node*>();
    return *nodes;
  }
};

}  // namespace tavik
