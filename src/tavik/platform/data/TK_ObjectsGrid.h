#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "tavik/platform/data/TK_PointerList.h"

namespace tavik {

class TK_Bounds;
class TK_GameObject;
class TK_Map;
class TK_MapOptions;
class TK_Room;

// A uniform grid over the whole map whose cells list the level objects that are off screen and
// whose bounds touch the cell (one pooled pointer per object and cell, newest first). The engine
// core owns one for the run; init() sizes it for each map, clear() destroys what is filed when a
// level closes. Between clear() and the next init() nothing may be filed. Cell size from the map
// options' `objectsCellSize` (px); the options are the core's, not owned.
class TK_ObjectsGrid {
 public:
  explicit TK_ObjectsGrid(const TK_MapOptions& mapOptions);
  ~TK_ObjectsGrid();
  TK_ObjectsGrid(const TK_ObjectsGrid&) = delete;
  TK_ObjectsGrid& operator=(const TK_ObjectsGrid&) = delete;

  // Cells covering the map's rooms (a partial last column or row included), all empty. Objects
  // still filed in earlier cells are unlinked from them and keep their pointers.
  void init(const TK_Map& map);
  // Files the object in every cell its current bounds touch (bounds not refreshed, earlier
  // pointers not removed).
  void setObject(TK_GameObject* object);
  // Destroys every filed object whose position lies inside `bounds` (edges included), once each,
  // then disposes `bounds`.
  void removeObjectsFromBounds(TK_Bounds* bounds);
  // Every filed object once, columns left to right, rows top down, newest first in a cell.
  std::vector<TK_GameObject*> getAllObjects() const;
  // The filed objects whose position lies in the room; null for a null room.
  std::unique_ptr<std::vector<TK_GameObject*>> getObjectsFromRoom(const TK_Room* room) const;
  // Destroys every filed object and releases the cells.
  void clear();
  // The cell list, or null outside the grid or after clear().
  TK_PointerList* cell(std::uint32_t col, std::uint32_t row) const;

  std::uint32_t cols = 0;
  std::uint32_t rows = 0;
  std::vector<std::vector<std::unique_ptr<TK_PointerList>>> objects;
  std::uint32_t cellWidth;
  std::uint32_t cellHeight;

 private:
  template <class F>
  void forCells(const TK_Bounds& bounds, F&& visit) const;

  const TK_MapOptions& mapOptions_;
};

}  // namespace tavik
