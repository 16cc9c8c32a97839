/*
 * Holds one room's grid of tile stacks and looks after its background view, selection and release
 * to the pool. A room is created with its cell, then given its pixel position and its grid; until
 * the grid exists, tile lookups find nothing. Cell access goes through stack(), which does the
 * bounds check for the others. The stacks hold plain pointers to pooled tiles, so whoever releases
 * a tile must also see that it leaves its stack.
 */
#include "tavik/platform/map/TK_Room.h"

#include <algorithm>

#include "runtime/ProcessState.h"
#include "tavik/platform/constatns/TK_GlobalConstants.h"
#include "tavik/platform/display/TK_DynamicBackground.h"
#include "tavik/platform/display/views/TK_SpriteView.h"
#include "tavik/platform/map/TK_Material.h"
#include "tavik/platform/map/TK_Tile.h"
#include "tavik/platform/map/TK_TileBody.h"
#include "tavik/platform/utils/TK_Definitions.h"

namespace tavik {

TK_Room* TK_Room::selectedRoom = nullptr;

namespace {
[[maybe_unused]] const bool resetRegistered =
    runtime::ProcessState::addReset(runtime::ProcessState::Layer::Engine, [] { TK_Room::selectedRoom = nullptr; });
}  // namespace

TK_Room* TK_Room::create(std::uint32_t col, std::uint32_t row) {
  return acquire([&](TK_Room& room) { room.constructor(col, row); });
}

void TK_Room::constructor(std::uint32_t c, std::uint32_t r) {
  col = c;
  row = r;
  settings = std::make_unique<TK_RoomSettings>();
}

void TK_Room::initPosition(std::uint32_t roomWidth, std::uint32_t roomHeight) {
  // The position is the room's cell times its size, so column 2 with a width of 640 gives x =
  // 1280. A background view that already exists is not moved.
  x = static_cast<std::int32_t>(col * roomWidth);
  y = static_cast<std::int32_t>(row * roomHeight);
}

void TK_Room::initTiles(std::uint32_t c, std::uint32_t r) {
  _cols = c;
  _rows = r;
  // A reused room keeps the storage of its grid.
  tiles.resize(c);
  for (auto& column : tiles) {
    // Without this, stacks kept from an earlier grid would still list their old tiles. The tiles
    // are only forgotten here, not released, so they must have been released before.
    for (auto& s : column) s.clear();
    column.resize(r);
  }
}

void TK_Room::dispose() {
  if (isPooled()) return;
  for (auto& column : tiles) {
    for (auto& s : column) {
      // Uses dispose() and not remove(), since remove() would erase the tile from the very stack
      // this loop is walking. The stack is cleared once all its tiles are released.
      for (TK_Tile* tile : s) tile->dispose();
      s.clear();
    }
  }
  if (selectedRoom == this) selectedRoom = nullptr;
  _selected = false;
  created = false;
  isAdded = false;
  next = prev = nullptr;
  settings.reset();
  nextCol = nextRow = -1;
  dropBackground();
  _backgroundName = TK_GlobalConstants::NONE;
  _name.reset();
  editorMode = false;
  // Comes last, because the pool may hand the room out again once it is released.
  release();
}

void TK_Room::clearPhysic() {
  for (auto& column : tiles) {
    for (auto& s : column) {
      for (TK_Tile* tile : s) {
        if (!tile->hasBody) continue;
        // For a body shared by several tiles, this call also sets `body` to null in the other
        // tiles of its list, so the loop finds nothing left to release when it reaches them.
        if (tile->body) tile->body->dispose();
        tile->body = nullptr;
      }
    }
  }
}

const TK_Room::Stack* TK_Room::stack(std::uint32_t c, std::uint32_t r) const {
  // The sizes and the grid are both checked, so a cell is reached only if the vectors really hold
  // it.
  if (c >= _cols || r >= _rows || c >= tiles.size() || r >= tiles[c].size()) return nullptr;
  return &tiles[c][r];
}

void TK_Room::addTile(std::uint32_t c, std::uint32_t r, TK_Tile* tile) {
  if (!stack(c, r)) return;
  tiles[c][r].push_back(tile);
}

void TK_Room::removeTile(std::uint32_t c, std::uint32_t r, TK_Tile* tile) {
  if (!stack(c, r)) return;
  Stack& s = tiles[c][r];
  auto it = std::find(s.begin(), s.end(), tile);
  // Erasing keeps the order of the remaining tiles, and so which one counts as lowest. The tile
  // itself is not released.
  if (it != s.end()) s.erase(it);
}

TK_Tile* TK_Room::getTileByLayer(std::uint32_t c, std::uint32_t r, const TK_Layer* layer) const {
  if (const Stack* s = stack(c, r))
    for (TK_Tile* tile : *s)
      if (tile->material && tile->material->layer == layer) return tile;
  return nullptr;
}

TK_Tile* TK_Room::getTileWithPhysic(std::int32_t c, std::int32_t r) const {
  if (c < 0 || r < 0) return nullptr;
  if (const Stack* s = stack(static_cast<std::uint32_t>(c), static_cast<std::uint32_t>(r)))
    for (TK_Tile* tile : *s)
      if (tile->hasBody) return tile;
  return nullptr;
}

// The unsigned sizes widen to signed 64 bits here, so negative or very large arguments compare by
// their true value.
bool TK_Room::existTile(std::int64_t c, std::int64_t r) const { return c >= 0 && r >= 0 && c < _cols && r < _rows; }

void TK_Room::dropBackground() {
  // `view` points to the same object as `ownedView_` when that is set, so only one of the two
  // branches may release it.
  if (ownedView_) {
    ownedView_.reset();
  } else if (view) {
    view->dispose();
  }
  view = nullptr;
  isAdded = false;
  hasBackground = false;
}

void TK_Room::setBackgroundName(const std::optional<std::string>& name) {
  if (name) _backgroundName = *name;
  // The old view goes before the class is looked up, so if the lookup throws, the room is left
  // with no view instead of a stale one.
  dropBackground();
  hasBackground = _backgroundName != TK_GlobalConstants::NONE;
  if (!hasBackground) return;
  const runtime::ClassInfo& backgroundClass = TK_Definitions::getDefinition(_backgroundName);
  if (TK_DynamicBackground::isExtends(backgroundClass)) {
    ownedView_ = TK_DynamicBackground::createInstance(backgroundClass);
    view = ownedView_.get();
  } else {
    view = TK_SpriteView::create(backgroundClass);
  }
  // The room's x and y are read only at this moment, so initPosition must have run before.
  view->setPosition(x, y);
}

std::string TK_Room::toString() const { return "room_" + std::to_string(col) + "_" + std::to_string(row); }

std::string TK_Room::name() const { return _name ? *_name : toString(); }

void TK_Room::setName(const std::string& name) { _name = name; }

void TK_Room::setSelected(bool v) {
  if (editorMode) {
    if (v) {
      // The previous room is deselected first, which may set selectedRoom to null; the next line
      // then names this room. Outside editor mode only the room's own flag changes, and several
      // rooms can be selected at once.
      if (selectedRoom && selectedRoom != this) selectedRoom->setSelected(false);
      selectedRoom = this;
    } else if (selectedRoom == this) {
      selectedRoom = nullptr;
    }
  }
  _selected = v;
}

std::string TK_Room::id() const { return std::to_string(col) + ":" + std::to_string(row); }

bool TK_Room::setProperty(std::string_view, const PropertyValue&) { return false; }

PropertyTarget* TK_Room::propertyMember(std::string_view name) {
  // Gives null once dispose() has dropped the settings, until constructor() makes new ones.
  return name == "settings" ? settings.get() : nullptr;
}

}  // namespace tavik
