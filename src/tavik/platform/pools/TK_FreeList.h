#pragma once
#include <cstddef>
#include <vector>

namespace tavik {

// The class-wide stack of disposed instances of one pooled class: unbounded, last in first out.
// Instances in it are never freed; the pooled class decides when one may enter (once per hand-out).
template <class T>
class TK_FreeList {
 public:
  // The instance disposed last, or null when the stack is empty.
  static T* take() {
    auto& s = stack();
    if (s.empty()) return nullptr;
    T* item = s.back();
    s.pop_back();
    return item;
  }
  static void put(T* item) { stack().push_back(item); }
  static std::size_t size() { return stack().size(); }

 private:
  static std::vector<T*>& stack() {
    static auto* s = new std::vector<T*>();  // outlives every static that may still dispose
    return *s;
  }
};

}  // namespace tavik
