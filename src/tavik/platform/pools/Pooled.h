#pragma once
// The engine's one pool protocol. A pooled class T keeps a class-wide free list of its own
// instances (never freed, last in first out) and is made and given back only through it:
//
//   class Spark : public Base, public Pooled<Spark> {
//    public:
//     static Spark* create(int size) {                   // the public face keeps its name
//       return acquire([&](Spark& t) { t.size = size; });  // fields first, then constructor()
//     }
//     void dispose() override {
//       if (disposed) return;                                // the class's second-dispose rule
//       ...undo every registration, reset every field...
//       Base::dispose();
//       release();                                           // filed only when exactly Spark
//     }
//    private:
//     friend class Pooled<Spark>;
//     Spark() = default;                                  // outside code cannot make one
//     void constructor();                                    // optional hook, every hand-out
//   };
//
// - acquire(setFields) takes the instance filed last (or makes one with T's default constructor),
//   runs setFields(T&) on it and then T's constructor() hook when T has one: always that order.
//   (Views reach the hook through TK_View::runConstructorHook; another class befriends Pooled.)
// - release() ends the life: it bumps the instance's generation and files it, but only when the
//   instance is exactly T (a derived class is left to its own pool or owner). It returns false
//   and does nothing for an instance that is not exactly T or is already filed, so a second
//   dispose never hands one instance to two holders.
// - generation() (from runtime::Recyclable) identifies the life: a Delegate bound to the instance
//   expires with its life (a signal drops it uncalled), and tweens and body user data compare
//   it. Anything else that may outlive the life keeps the generation it saw and compares it.
// - When a base class is pooled too (TK_ViewContainer under TK_TavikClip), name the pool:
//   Pooled<Spark>::release(), and re-export `using Pooled<Spark>::poolLength;`.
// - Handle = std::shared_ptr<T> for display objects owned by shared pointer (TK_BmdShape): the
//   free list then holds the shared pointers and acquire() returns one.
// - A family pooled by name at run time (game objects, by short class name) uses NamedPools
//   under the same rules.
// Main thread only.
#include <cstddef>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "runtime/Recyclable.h"

namespace tavik {

template <class T, class Handle = T*>
class Pooled : public virtual runtime::Recyclable {
 public:
  // Free instances of exactly T.
  static std::size_t poolLength() { return freeList().size(); }
  // True while the instance waits in a free list.
  bool isPooled() const noexcept { return inFreeList(); }

 protected:
  Pooled() = default;
  ~Pooled() = default;

  template <class SetFields>
  static Handle acquire(SetFields&& setFields) {
    Handle item = take();
    setFields(*item);
    if constexpr (requires(T& t) { t.runConstructorHook(); }) {
      item->runConstructorHook();  // views: their constructor() hook, whatever its access
    } else if constexpr (requires(T& t) { t.constructor(); }) {
      item->constructor();
    }
    return item;
  }
  static Handle acquire() {
    return acquire([](T&) {});
  }

  bool release() {
    T* self = static_cast<T*>(this);
    if (inFreeList() || typeid(*self) != typeid(T)) return false;
    fileInFreeList();
    if constexpr (std::is_pointer_v<Handle>) {
      freeList().push_back(self);
    } else {
      freeList().push_back(std::static_pointer_cast<T>(self->shared_from_this()));
    }
    return true;
  }

 private:
  static Handle take() {
    auto& free = freeList();
    Handle item;
    if (free.empty()) {
      item = Handle(new T());
    } else {
      item = std::move(free.back());
      free.pop_back();
    }
    static_cast<Pooled&>(*item).takeFromFreeList();
    return item;
  }
  static std::vector<Handle>& freeList() {
    static auto* list = new std::vector<Handle>();  // outlives every static that may still dispose
    return *list;
  }
};

// An owner's hold on one pooled object: gives it back (dispose()) when the hold ends. For members
// such as a view's signals: `PoolPtr<TK_Signal<>> onDone_{TK_Signal<>::create()};`.
struct PoolDisposer {
  template <class T>
  void operator()(T* object) const {
    object->dispose();
  }
};
template <class T>
using PoolPtr = std::unique_ptr<T, PoolDisposer>;

}  // namespace tavik
