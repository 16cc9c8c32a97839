#pragma once
#include <string>

#include "tavik/platform/data/TK_IntrusiveList.h"
#include "tavik/platform/data/TK_ListLinks.h"

namespace tavik {

class TK_Tile;

// Tiles linked through their own `next`, `prev`, `list` and `isAdded`. The caller adds a tile
// only while its `isAdded` is false. Owns no tile.
template <class Tile>
class TK_TileListOf final : public TK_IntrusiveList<TK_TileListOf<Tile>, Tile, TK_BackRefLinks<TK_IsAddedFlag, true>> {
 public:
  void clear() { this->unlinkAll(); }
  std::string name;
};

using TK_TileList = TK_TileListOf<TK_Tile>;

}  // namespace tavik
