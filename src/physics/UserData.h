#pragma once
#include <cstdint>

namespace physics {

// What the game hangs on a body; the physics layer never reads it. The game gives meaning to
// `kind` and to the bits of `flags`, and keeps typed accessors for `object`, `view` and `extra`.
// A pooled object outlives its life: `generation` is the life of `object` the body was bound in,
// so that a body reporting contacts after its object was given back and made anew is told apart.
struct UserData {
  void* object = nullptr;    // the owning game object, not owned
  std::uint32_t generation = 0;  // the generation of `object` when it was bound
  void* view = nullptr;      // the view that follows the body, not owned
  std::uint32_t kind = 0;    // the game's tag of the body
  std::uint32_t flags = 0;   // the game's flag bits (ground, cloud, ...)
  void* extra = nullptr;     // any further record of the game (e.g. the tiles of a ground body), not owned
};

}  // namespace physics
