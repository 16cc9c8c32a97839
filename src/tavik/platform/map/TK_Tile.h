#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "runtime/DisplayObject.h"
#include "tavik/platform/data/TK_TileList.h"
#include "tavik/platform/pools/Pooled.h"

namespace tavik {

class TK_Bounds;
class TK_GpuContainer;
class TK_ITileView;
class TK_MapOptions;
class TK_Material;
class TK_Room;
class TK_TileBody;

// One terrain tile: its material, shape (0-34, TK_TileShape), variant, cell and pixel position
// (px, top-left of its cell in the world), draw order, view and body. Made, changed and removed
// only through its material. Pooled: create(), then remove() (leaves its room's stack too) or
// dispose(); a second release does nothing. `bounds` is taken once, with the object, and kept.
class TK_Tile : public Pooled<TK_Tile> {
 public:
  static TK_Tile* create(TK_Material* material, TK_Room* room, std::uint32_t shapeIndex, std::uint32_t tileIndex);

  // Sets the cell in the room and the cell size, then the map cell and pixel position.
  void setPosition(std::uint32_t col, std::uint32_t row, const TK_MapOptions& mapOptions);
  void updatePosition();
  // View alpha 1, placed at (x, y), redrawn; `bounds` = the view's rect moved by (x, y).
  void updateView();
  // Takes the tile out of its room's cell stack (first occurrence), then dispose().
  void remove();
  // Releases the view (alpha back to 1) and the body, leaves the tiles camera's list, resets
  // every field and returns the tile to its pool; the room's stack is not touched.
  void dispose();
  // Same shape and variant, and a material of the same code.
  bool equals(std::uint32_t tileIndex, std::uint32_t shapeIndex, const TK_Material* material) const;
  // "TK_Tile [" material name ", " shapeIndex ", " tileIndex "]".
  std::string toString() const;

  std::uint32_t x = 0, y = 0;
  std::uint32_t z = 0;
  std::uint32_t col = 0, row = 0;
  std::uint32_t globalCol = 0, globalRow = 0;
  std::uint32_t tileIndex = 0;
  std::uint32_t shapeIndex = 0;
  bool isAdded = false;
  bool hasBody = false;
  TK_TileBody* body = nullptr;
  TK_Room* room = nullptr;
  TK_Bounds* bounds = nullptr;
  TK_Material* material = nullptr;
  // The view of the render mode in use: `bmdView` (bitmap) or `gpuView`; the other stays null.
  TK_ITileView* view = nullptr;
  std::shared_ptr<runtime::DisplayObject> bmdView;
  std::shared_ptr<TK_GpuContainer> gpuView;
  TK_Tile* next = nullptr;
  TK_Tile* prev = nullptr;
  TK_TileList* list = nullptr;

 private:
  friend class Pooled<TK_Tile>;
  TK_Tile();
  std::int32_t cellSize_ = 0;
};

}  // namespace tavik
