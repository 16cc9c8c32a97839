#pragma once
#include <cstdint>

namespace runtime {

// Base of an object that is recycled through a free list instead of being freed. Every life ends
// with a new generation, so anything that outlives a life (a Delegate bound to the object, a
// tween aimed at it, a body's user data) can tell the life it was made for from a later one. The
// memory of a recyclable object is never freed while anything may still check it.
class Recyclable {
 public:
  // Bumped once when each life ends.
  std::uint32_t generation() const noexcept { return generation_; }
  // True while the object waits in its free list.
  bool inFreeList() const noexcept { return inFreeList_; }

  // The free list's two moves, made only by the free list that holds the object
  // (the engine's pools): file it (ends the life) and hand it out again.
  void fileInFreeList() noexcept {
    ++generation_;
    inFreeList_ = true;
  }
  void takeFromFreeList() noexcept { inFreeList_ = false; }

 protected:
  Recyclable() = default;
  ~Recyclable() = default;
  Recyclable(const Recyclable&) = delete;
  Recyclable& operator=(const Recyclable&) = delete;

 private:
  std::uint32_t generation_ = 0;
  bool inFreeList_ = false;
};

// One life of a recyclable object, to be checked later: alive() while that life lasts (the object
// has not been filed since the token was taken). A default token is never alive. Safe to check
// after the life ended, since a recyclable object's memory is never freed.
class LifeToken {
 public:
  LifeToken() = default;
  explicit LifeToken(const Recyclable* object) noexcept
      : object_(object), generation_(object ? object->generation() : 0) {}
  bool alive() const noexcept { return object_ && !object_->inFreeList() && object_->generation() == generation_; }

 private:
  const Recyclable* object_ = nullptr;
  std::uint32_t generation_ = 0;
};

}  // namespace runtime
