#pragma once
#include <cstdint>
#include <vector>

#include "physics/Body.h"
#include "tavik/platform/data/TK_TileBodyList.h"
#include "tavik/platform/pools/Pooled.h"

namespace tavik {

class TK_Tile;

// The wrapper of one static or kinematic tile body: of one tile, or (composed tiles) shared by
// every tile of one polygon and released once, at the first of their releases. The tiles camera
// adds the body to the physics space and takes it out by `isAdded` and `needRemove`. Pooled:
// create() and dispose(); a released wrapper ignores further releases.
class TK_TileBody : public Pooled<TK_TileBody> {
 public:
  // Counts up from 0 for the whole run; never reset.
  static std::int32_t lastID;

  static TK_TileBody* create(physics::BodyPtr body);
  // Unlinks the wrapper from its list, drops the body's `tiles`, takes the body out of its space,
  // drops it, clears the flags and sets `id` to 0. Legal during a physics step (the space queues).
  void dispose();

  std::int32_t id = 0;
  physics::BodyPtr body;
  bool isAdded = false;
  bool needRemove = false;
  bool inList = false;
  TK_TileBodyList* list = nullptr;
  TK_TileBody* next = nullptr;
  TK_TileBody* prev = nullptr;
  // The tiles that a composed body covers, in the body's user data (`extra`) while the wrapper
  // holds it; at its release every one of them that still names the wrapper forgets it.
  std::vector<TK_Tile*> tiles;

  // package-internal
  bool disposed = false;

 private:
  friend class Pooled<TK_TileBody>;
  TK_TileBody() = default;
};

}  // namespace tavik
