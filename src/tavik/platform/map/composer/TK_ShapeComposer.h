#pragma once
#include <cstdint>
#include <vector>

namespace tavik {

class TK_MapOptions;
class TK_Room;

// Merges the tiles of one material into outline polygons with one static ground body each.
// Stand-in until the composer is built: it composes nothing and gives every tile with physics
// a body of its own, as the map does without composing; it sets `created` on every room.
// Builds bodies only: none is put into the physics space.
class TK_ShapeComposer {
 public:
  virtual ~TK_ShapeComposer() = default;

  // The whole grid ([col][row], null where there is no room).
  virtual void composeMap(const std::vector<std::vector<TK_Room*>>& rooms, const TK_MapOptions& mapOptions,
                          std::uint32_t cols, std::uint32_t rows);
  virtual void composeRoom(TK_Room* room, const TK_MapOptions& mapOptions);
};

}  // namespace tavik
