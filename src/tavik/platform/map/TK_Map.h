#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "physics/Vec2.h"
#include "runtime/EventDispatcher.h"
#include "tavik/platform/constatns/TK_TileShapePoints.h"

namespace tavik {

class TK_CellPoint;
class TK_MapOptions;
class TK_Room;
class TK_ShapeComposer;
class TK_Tile;
class TK_TileBody;

// The grid of rooms of one level ([col][row], null where there is no room) and the building of
// the tiles' physics bodies, one per tile or through the shape composer by the options'
// `tilesComposing`. Made once with the engine core and kept for the run; create() sizes it for
// each level and clear() releases the rooms before the next. No body is put into the physics
// space here: the tiles camera does that. The options are the core's, not owned.
class TK_Map : public runtime::EventDispatcher {
 public:
  explicit TK_Map(TK_MapOptions& mapOptions);
  ~TK_Map() override;

  // Sets the size, makes a new grid of empty slots and raises "change"; rooms of an earlier
  // grid are not released (clear() first).
  void create(std::uint32_t cols, std::uint32_t rows);
  // Releases every room (column by column, top row first) and drops the grid; the size stays.
  void clear();
  void setSize(std::uint32_t cols, std::uint32_t rows);
  // A new room in an empty slot; "CORE_ERROR: blah" outside the grid or on an occupied slot.
  TK_Room* addRoom(std::uint32_t col, std::uint32_t row);
  // Files every room again at its own col and row (each inside the grid, all different).
  void updateRoomsArray();
  // Tile physics of the whole map: NONE and BY_ROOMS room by room; VERTICAL, HORISONTAL and
  // ALL_MAP one composition of the whole grid; any other value nothing.
  void createMapPhysic();
  // Builds (or rebuilds) the tile physics of one room.
  void createRoomPhysic(TK_Room* room);

  TK_Room* getRoom(std::int64_t col, std::int64_t row) const;
  bool existRoom(std::int64_t col, std::int64_t row) const { return getRoom(col, row) != nullptr; }
  bool existRoomCell(std::int64_t col, std::int64_t row) const {
    return col >= 0 && row >= 0 && col < cols && row < rows;
  }
  TK_Room* getRoomByCell(const TK_CellPoint& cell) const;
  TK_MapOptions& mapOptions() const { return _mapOptions; }

  std::uint32_t cols = 0;
  std::uint32_t rows = 0;
  std::vector<std::vector<TK_Room*>> rooms;

  // engine-internal: the body of one tile from the shape's points (px, relative to the cell's
  // top-left corner): kinematic for a kinematic material, else static; sensor and fluid flags,
  // callback type and physics material from the material; `isGround` set; placed at the tile's
  // (x, y). Stored as the tile's `body` with `hasBody` set.
  static TK_TileBody* createTileBody(TK_Tile& tile, std::span<const physics::Vec2> points);

 private:
  void createTilesBodies(TK_Room* room);

  std::unique_ptr<TK_ShapeComposer> composer;
  std::array<std::vector<physics::Vec2>, TK_TileShape::TOTAL_SHAPES> shapes;
  TK_MapOptions& _mapOptions;
};

}  // namespace tavik
