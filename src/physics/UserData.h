#pragma once
#include <cstdint>

namespace physics {

// What the game hangs on a body; the physics layer never reads it. The game gives meaning to
// `kind` and to the bits of `flags`, and keeps typed accessors for `object`, `view` and `extra`.
struct UserData {
  void* object = nullptr;    // the owning game object, not owned
  void* view = nullptr;      // the view that follows the body, not owned
  std::uint32_t kind = 0;    // the game's tag of the body
  std::uint32_t flags = 0;   // the game's flag bits (ground, cloud, ...)
  void* extra = nullptr;     // any further record of the game (e.g. the tiles of a ground body), not owned
};

}  // namespace physics
