#pragma once
#include <string>

#include "tavik/platform/data/IntrusiveList.h"
#include "tavik/platform/data/ListLinks.h"

namespace tavik {

class TK_Tile;

// Tiles linked through their own `next`, `prev`, `list` and `isAdded`. The caller adds a tile
// only while its `isAdded` is false. Owns no tile.
template <class Tile>
class TileListOf final : public IntrusiveList<TileListOf<Tile>, Tile, BackRefLinks<IsAddedFlag, true>> {
 public:
  void clear() { this->unlinkAll(); }
  std::string name;
};

using TK_TileList = TileListOf<TK_Tile>;

}  // namespace tavik
