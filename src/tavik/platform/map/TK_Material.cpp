/*
 * Builds and changes the tiles of one terrain material and keeps its table of picture names by
 * shape and variant. Creation by code and a change of material both end in createTile, which takes
 * a pooled tile, places it, stacks it in the room and then gives it a view. Removal runs through
 * the tile itself, which leaves its stack before it is released. The map options must be set
 * before the first tile is made, because the cell size comes from them.
 */
#include "tavik/platform/map/TK_Material.h"

#include "runtime/Errors.h"
#include "runtime/ProcessState.h"
#include "tavik/platform/data/TK_MapOptions.h"
#include "tavik/platform/errors/TK_CoreErrors.h"
#include "tavik/platform/map/TK_MaterialCodes.h"
#include "tavik/platform/map/TK_Room.h"
#include "tavik/platform/map/TK_Tile.h"
#include "tavik/platform/map/views/TK_BmdTileView.h"
#include "tavik/platform/map/views/TK_GpuTileView.h"
#include "tavik/platform/map/views/TileViewOwner.h"

namespace tavik {

std::vector<std::string> TK_Material::tileNames;
const bool TK_Material::resetRegistered_ =
    runtime::ProcessState::addReset(runtime::ProcessState::Layer::Engine, [] { tileNames.clear(); });

TK_Material::TK_Material(std::string name, std::string code, bool enablePhysic)
    : name(std::move(name)), enablePhysic(enablePhysic), code(std::move(code)) {}

TK_Tile* TK_Material::createTile(TK_Room* room, std::uint32_t col, std::uint32_t row, std::uint32_t shapeIndex,
                                 std::uint32_t tileIndex) {
  if (!mapOptions || !room) TK_CoreErrors::materialError();
  TK_Tile* tile = TK_Tile::create(this, room, shapeIndex, tileIndex);
  tile->setPosition(col, row, *mapOptions);
  // The position is set before this call because remove() finds the stack through the tile's own
  // col and row. For a cell outside the room addTile does nothing, yet the tile is still drawn and
  // returned.
  room->addTile(col, row, tile);
  try {
    createTileView(tile);
    tile->updateView();
  } catch (...) {
    // By now the tile is already in the room's stack, so a plain dispose() would leave a pointer
    // there to a tile that the pool can hand out again.
    tile->remove();
    throw;
  }
  return tile;
}

void TK_Material::createTileView(TK_Tile* tile) { giveTileView<TK_GpuTileView, TK_BmdTileView>(*tile); }

void TK_Material::removeTile(TK_Tile* tile) {
  if (tile) tile->remove();
}

// Searches from the bottom of the stack, so with several tiles of this material in one cell the
// lowest is found, and removeTileAt takes out just that one.
TK_Tile* TK_Material::getTileAt(const TK_Room* room, std::uint32_t col, std::uint32_t row) const {
  if (!room) return nullptr;
  if (const TK_Room::Stack* s = room->stack(col, row))
    for (TK_Tile* tile : *s)
      if (tile->material == this) return tile;
  return nullptr;
}

void TK_Material::removeTileAt(TK_Room* room, std::uint32_t col, std::uint32_t row) {
  if (TK_Tile* tile = getTileAt(room, col, row)) removeTile(tile);
}

TK_Tile* TK_Material::updateTile(TK_Tile* tile, std::uint32_t shapeIndex, std::uint32_t tileIndex) {
  if (!tile) return nullptr;
  if (tile->material != this) {
    // Room, col and row are copied first, because the removal resets them on the tile. The old
    // material does the removal so that its own removeTile override runs. The caller must go on
    // with the returned tile, not the one passed in.
    TK_Room* room = tile->room;
    std::uint32_t col = tile->col, row = tile->row;
    if (tile->material) {
      tile->material->removeTile(tile);
    } else {
      tile->remove();
    }
    return createTile(room, col, row, shapeIndex, tileIndex);
  }
  tile->shapeIndex = shapeIndex;
  tile->tileIndex = tileIndex;
  tile->updateView();
  return tile;
}

TK_Tile* TK_Material::createTileByCode(const std::string& tileCode, TK_Room* room, std::uint32_t col,
                                       std::uint32_t row) {
  // For "abC" the shape is 'b' = 1 and the variant is 'C' = 28. A code that is too short passes an
  // empty text, which gives NO_INDEX and so the error below; letters after the third are ignored.
  std::uint32_t shape = TK_MaterialCodes::getIndex(tileCode.size() > 1 ? tileCode.substr(1, 1) : "");
  std::uint32_t variant = TK_MaterialCodes::getIndex(tileCode.size() > 2 ? tileCode.substr(2, 1) : "");
  if (shape == TK_MaterialCodes::NO_INDEX || variant == TK_MaterialCodes::NO_INDEX)
    throw runtime::ArgumentError("Bad tile code \"" + tileCode + "\": shape and variant are letters a-z, A-Z.");
  return createTile(room, col, row, shape, variant);
}

void TK_Material::declare(std::uint32_t tileShapeType, const std::vector<TileVariantSpec>& tiles,
                          bool autoRandomize, bool allowLists) {
  if (tileShapeType >= TK_TileShape::TOTAL_SHAPES)
    throw runtime::RangeError("Tile shape " + std::to_string(tileShapeType) + " is past the shape table.");
  randomizeFlags[tileShapeType] = autoRandomize;
  std::vector<TileVariant> variants;
  // One empty variant makes getVariant return an entry for index 0, whereas it returns null for a
  // shape that was never declared. getTileName gives null for both.
  if (tiles.empty()) variants.emplace_back();
  for (const TileVariantSpec& spec : tiles) {
    if (spec.isList && !allowLists)
      throw runtime::ArgumentError("A variant of material " + name + " is one picture, not a list.");
    variants.push_back(spec.names);
  }
  // The stored variants are replaced only after every spec has passed, so a refused list leaves
  // the earlier ones in place. Pointers from getVariant into the old list end here.
  shapes[tileShapeType] = std::move(variants);
}

void TK_Material::addTiles(std::uint32_t tileShapeType, const std::vector<TileVariantSpec>& tiles,
                           bool autoRandomize) {
  declare(tileShapeType, tiles, autoRandomize, false);
}

std::string TK_Material::getTileCode(const TK_Tile& tile) const {
  // The tile's own material decides the first part; this material's code serves only a tile
  // without one. Code "a", shape 1 and variant 28 give "abC".
  return (tile.material ? tile.material->code : code) + TK_MaterialCodes::getCode(tile.shapeIndex) +
         TK_MaterialCodes::getCode(tile.tileIndex);
}

const TileVariant* TK_Material::getVariant(std::uint32_t shapeIndex, std::uint32_t tileIndex) const {
  if (shapeIndex >= shapes.size() || !shapes[shapeIndex]) return nullptr;
  const std::vector<TileVariant>& variants = *shapes[shapeIndex];
  return tileIndex < variants.size() ? &variants[tileIndex] : nullptr;
}

const std::string* TK_Material::getTileName(const TK_Tile& tile) const {
  const TileVariant* v = getVariant(tile.shapeIndex, tile.tileIndex);
  return v && !v->empty() ? &v->front() : nullptr;
}

std::vector<std::string>& TK_Material::getTileNames(const TK_Tile&) {
  // The list is shared by all materials, so a caller must finish with or copy the names before the
  // next call empties it.
  tileNames.clear();
  return tileNames;
}

}  // namespace tavik
