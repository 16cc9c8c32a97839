/*
 * Runs the life of a pooled tile: it is filled in at creation, placed in the map, drawn through
 * its view and wiped on release. setPosition must come before updateView, since the view and the
 * bounds are placed from the computed x and y.
 */
#include "tavik/platform/map/TK_Tile.h"

#include "runtime/Numbers.h"
#include "tavik/platform/data/TK_Bounds.h"
#include "tavik/platform/data/TK_MapOptions.h"
#include "tavik/platform/display/interfaces/TK_ITileView.h"
#include "tavik/platform/map/TK_Material.h"
#include "tavik/platform/map/TK_Room.h"
#include "tavik/platform/map/TK_TileBody.h"

namespace tavik {

TK_Tile::TK_Tile() : bounds(TK_Bounds::create()) {}

TK_Tile* TK_Tile::create(TK_Material* material, TK_Room* room, std::uint32_t shapeIndex, std::uint32_t tileIndex) {
  return acquire([&](TK_Tile& tile) {
    tile.material = material;
    tile.room = room;
    tile.shapeIndex = shapeIndex;
    tile.tileIndex = tileIndex;
  });
}

void TK_Tile::setPosition(std::uint32_t c, std::uint32_t r, const TK_MapOptions& mapOptions) {
  col = c;
  row = r;
  cellSize_ = runtime::toInt32(mapOptions.cellSize);
  updatePosition();
}

void TK_Tile::updatePosition() {
  std::uint32_t roomCols = room ? room->cols() : 0;
  std::uint32_t roomRows = room ? room->rows() : 0;
  // The room's own cell shifts the tile into map cells: room column 2 with 10 columns and tile
  // column 3 give 2 * 10 + 3 = 23, and a cell size of 32 gives x = 736. Without a room the cell
  // counts as the map cell.
  globalCol = col + (room ? room->col * roomCols : 0);
  globalRow = row + (room ? room->row * roomRows : 0);
  x = globalCol * static_cast<std::uint32_t>(cellSize_);
  y = globalRow * static_cast<std::uint32_t>(cellSize_);
}

void TK_Tile::updateView() {
  if (!view) return;
  view->setAlpha(1);
  view->setPosition(static_cast<int>(x), static_cast<int>(y));
  view->redraw(*this);
  // Read after the redraw, so the bounds follow the picture now shown.
  bounds->setFromRectangle(view->rect(), x, y);
}

void TK_Tile::remove() {
  if (isPooled()) return;
  // Must precede dispose(), which clears the room, col and row needed to find the stack.
  if (room) room->removeTile(col, row, this);
  dispose();
}

void TK_Tile::dispose() {
  if (isPooled()) return;
  if (view) {
    view->setAlpha(1);
    // The view is released while `bmdView` or `gpuView` still holds it; those references are
    // dropped afterwards.
    view->dispose();
  }
  view = nullptr;
  bmdView.reset();
  gpuView = nullptr;
  if (body) body->dispose();
  body = nullptr;
  if (list) list->removeItem(this);
  list = nullptr;
  x = y = z = 0;
  col = row = globalCol = globalRow = 0;
  tileIndex = shapeIndex = 0;
  hasBody = false;
  isAdded = false;
  bounds->clear();
  material = nullptr;
  room = nullptr;
  next = prev = nullptr;
  cellSize_ = 0;
  release();
}

bool TK_Tile::equals(std::uint32_t otherTileIndex, std::uint32_t otherShapeIndex, const TK_Material* other) const {
  // Materials are compared by code, so two separate objects with the same code match. A missing
  // material on either side gives false.
  return shapeIndex == otherShapeIndex && tileIndex == otherTileIndex && material && other &&
         material->code == other->code;
}

std::string TK_Tile::toString() const {
  return "TK_Tile [" + (material ? material->name : std::string("null")) + ", " + std::to_string(shapeIndex) +
         ", " + std::to_string(tileIndex) + "]";
}

}  // namespace tavik
