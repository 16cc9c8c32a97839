#pragma once
#include <cstdint>
#include <vector>

#include "physics/Body.h"

namespace tavik {

class TK_GameObject;
class TK_Tile;

// The keys of a physics body's user data that the engine and the game read: the flag bits of
// `flags`, and the tiles that a ground body covers (`extra`, owned by the body's TK_TileBody).
namespace body_data {

constexpr std::uint32_t IS_GROUND = 1u << 0;    // tile bodies, composed ground bodies, door leaves
constexpr std::uint32_t FOR_PUSHING = 1u << 1;  // boxes
constexpr std::uint32_t IS_CLOUD = 1u << 2;     // clouds

inline bool has(const physics::Body& body, std::uint32_t flag) { return (body.userData().flags & flag) != 0; }
inline void set(physics::Body& body, std::uint32_t flag, bool on) {
  auto& flags = body.userData().flags;
  flags = on ? flags | flag : flags & ~flag;
}
inline bool isGround(const physics::Body& body) { return has(body, IS_GROUND); }

// The game object that owns the body in its present life, or null: none was set, or the owner
// has been recycled since (the life addBody bound the body in has ended), destroyed, or no
// longer lists the body.
TK_GameObject* object(const physics::Body& body);

// The tiles a composed ground body covers, or null (per-tile bodies have none).
inline const std::vector<TK_Tile*>* tiles(const physics::Body& body) {
  return static_cast<const std::vector<TK_Tile*>*>(body.userData().extra);
}

}  // namespace body_data
}  // namespace tavik
