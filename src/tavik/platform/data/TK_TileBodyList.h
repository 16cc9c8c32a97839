#pragma once
#include <string>

#include "tavik/platform/data/TK_IntrusiveList.h"
#include "tavik/platform/data/TK_ListLinks.h"

namespace tavik {

class TK_TileBody;

// Tile bodies linked through their own `next`, `prev`, `list` and `inList`. The caller adds a
// body only while its `inList` is false. Owns no body.
template <class TileBody>
class TK_TileBodyListOf final
    : public TK_IntrusiveList<TK_TileBodyListOf<TileBody>, TileBody, TK_BackRefLinks<TK_InListFlag, true>> {
 public:
  void clear() { this->unlinkAll(); }
  std::string name;
};

using TK_TileBodyList = TK_TileBodyListOf<TK_TileBody>;

}  // namespace tavik
