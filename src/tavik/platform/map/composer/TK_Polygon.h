#pragma once
#include <cstdint>
#include <vector>

#include "tavik/platform/pools/Pooled.h"

namespace tavik {
class TK_Material;
}

namespace tavik::composer {

class TK_Cell;
class TK_Point;

// One group of joined cells of a composing pass: its material, its cells in the order tracing
// reached them and its outline, the ring of points from `firstPoint` (map cell units, clockwise
// on screen). Pooled: create() and dispose(); dispose() only empties it, and the pass that made
// it gives it back to its pool with recycle() when the pass ends.
class TK_Polygon : public Pooled<TK_Polygon> {
 public:
  static TK_Polygon* create(TK_Point* firstPoint, TK_Material* material);
  // The points met walking `next` from `firstPoint` back to it, counting `firstPoint` once (at
  // least 1). The walk stops after `limit` points: a ring that does not lead back to
  // `firstPoint` gives `limit` + 1.
  std::uint32_t length(std::uint32_t limit = UINT32_MAX) const;
  // Empties `cells`, clears `firstPoint` and `material`; the polygon stays out of the pool.
  void dispose();
  // dispose(), then back to the pool; a second call does nothing.
  void recycle();

  TK_Point* firstPoint = nullptr;
  TK_Material* material = nullptr;
  std::vector<TK_Cell*> cells;

 private:
  friend class Pooled<TK_Polygon>;
  TK_Polygon() = default;
};

}  // namespace tavik::composer
