#pragma once
#include <string>

#include "tavik/platform/data/IntrusiveList.h"
#include "tavik/platform/data/ListLinks.h"

namespace tavik {

class TK_TileBody;

// Tile bodies linked through their own `next`, `prev`, `list` and `inList`. The caller adds a
// body only while its `inList` is false. Owns no body.
template <class TileBody>
class TileBodyListOf final
    : public IntrusiveList<TileBodyListOf<TileBody>, TileBody, BackRefLinks<InListFlag, true>> {
 public:
  void clear() { this->unlinkAll(); }
  std::string name;
};

using TK_TileBodyList = TileBodyListOf<TK_TileBody>;

}  // namespace tavik
