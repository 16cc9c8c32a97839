#pragma once
#include "tavik/platform/data/LinkedChain.h"
#include "tavik/platform/signals/TK_Listener.h"

namespace tavik {

// The chain of a signal's nodes, newest first, linked through the nodes themselves.
template <class... A>
class TK_ListenerList : public LinkedChain<TK_Listener<A...>> {
 public:
  using Node = TK_Listener<A...>;

  void add(Node* node) { this->linkHead(node); }
  // Unlinks the node without disposing it.
  void remove(Node* node) { this->unlink(node); }
  // Disposes every node, newest first.
  void removeAll() {
    this->drain([](Node* node) { node->dispose(); });
  }
};

}  // namespace tavik
