#pragma once
#include <type_traits>

#include "physics/UserData.h"
#include "runtime/Recyclable.h"

namespace tavik {

// Binds a physics body's user data to a game object's current life and resolves it back. A
// pooled object (runtime::Recyclable) resolves only within the life it was bound in: once it is
// given back (and perhaps made anew), contacts of a body still carrying the old binding resolve
// to null and are dropped. Read back with the type that was bound.
class BodyLink {
 public:
  template <class T>
  static void bind(physics::UserData& data, T* object) {
    data.object = const_cast<void*>(static_cast<const void*>(object));
    data.generation = 0;
    if constexpr (std::is_base_of_v<runtime::Recyclable, std::remove_cv_t<T>>)
      if (object) data.generation = static_cast<const runtime::Recyclable*>(object)->generation();
  }

  // The bound object while the life it was bound in lasts, else null.
  template <class T>
  static T* liveObject(const physics::UserData& data) {
    T* object = static_cast<T*>(data.object);
    if constexpr (std::is_base_of_v<runtime::Recyclable, std::remove_cv_t<T>>) {
      if (!object) return nullptr;
      const runtime::Recyclable* life = object;
      if (life->inFreeList() || life->generation() != data.generation) return nullptr;
    }
    return object;
  }
};

}  // namespace tavik
