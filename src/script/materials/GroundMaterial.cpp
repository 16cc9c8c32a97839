#include "script/materials/GroundMaterial.h"

#include <algorithm>
#include <array>

#include "script/materials/GrassMaterial.h"
#include "script/materials/GroundOld.h"
#include "script/materials/SpikesMaterial.h"
#include "script/materials/view/BmdGroundView.h"
#include "script/materials/view/GpuGroundView.h"
#include "tavik/platform/constatns/TK_TileShape.h"
#include "tavik/platform/display/views/TK_View.h"
#include "tavik/platform/map/TK_Room.h"
#include "tavik/platform/map/TK_Tile.h"

namespace script {

using tavik::TK_Room;
using tavik::TK_Tile;
using tavik::TK_TileShape;

namespace {

constexpr std::int32_t RC1 = TK_TileShape::RC1;
constexpr std::int32_t RH2 = TK_TileShape::RH2;
constexpr std::int32_t ADV_RC = TK_TileShape::ADV_RC;

// The eight neighbours, in the order the rule visits them: left, right, above, below, upper
// left, lower left, upper right, lower right.
constexpr std::array<std::array<std::int32_t, 2>, 8> AROUND{
    {{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, -1}, {-1, 1}, {1, -1}, {1, 1}}};

// The height of a shape's top edge at the left and the right side of its cell: 0 the top of the
// cell, 1 the middle, 2 the bottom; -1 for no tile and for ADV_RC (which never joins grass).
std::int32_t getLeftLevel(std::int32_t shape) {
  switch (shape) {
    case 0:
    case TK_TileShape::ADV_RC: return -1;
    case TK_TileShape::RH2: return 1;
    case TK_TileShape::TR1: return 2;
    case TK_TileShape::TR2: return 0;
    case TK_TileShape::TP1: return 1;
    case TK_TileShape::TP2: return 0;
    case TK_TileShape::TH1: return 2;
    case TK_TileShape::TH2: return 1;
    default: return 0;
  }
}

std::int32_t getRightLevel(std::int32_t shape) {
  switch (shape) {
    case 0:
    case TK_TileShape::ADV_RC: return -1;
    case TK_TileShape::RH2: return 1;
    case TK_TileShape::TR1: return 0;
    case TK_TileShape::TR2: return 2;
    case TK_TileShape::TP1: return 0;
    case TK_TileShape::TP2: return 1;
    case TK_TileShape::TH1: return 1;
    case TK_TileShape::TH2: return 2;
    default: return 0;
  }
}

// The grass picture of a grass shape by its ends; the two pieces of RC1 and RH2 that run on
// alternate by the column within the room.
std::uint32_t getGrassTileIndex(std::uint32_t col, std::int32_t grassShape, bool leftTail, bool rightTail) {
  struct Row {
    std::int32_t shape;
    std::uint32_t both, leftOnly, rightOnly, none;
  };
  static constexpr std::array<Row, 8> rows{{{TK_TileShape::RC1, 4, 0, 1, 2},
                                            {TK_TileShape::RH2, 4, 2, 3, 0},
                                            {TK_TileShape::TR1, 1, 1, 0, 0},
                                            {TK_TileShape::TR2, 1, 0, 1, 0},
                                            {TK_TileShape::TP1, 1, 1, 2, 0},
                                            {TK_TileShape::TP2, 2, 2, 1, 0},
                                            {TK_TileShape::TH1, 1, 1, 0, 0},
                                            {TK_TileShape::TH2, 1, 0, 1, 0}}};
  for (const Row& r : rows) {
    if (r.shape != grassShape) continue;
    if (leftTail && rightTail) return r.both;
    if (leftTail) return r.leftOnly;
    if (rightTail) return r.rightOnly;
    const bool alternates = grassShape == RC1 || grassShape == RH2;
    return r.none + (alternates && col % 2 == 1 ? 1 : 0);
  }
  return 0;
}

// The ground view's reference to its grass tile, or null for a tile without a ground view.
TK_Tile** grassSlot(TK_Tile& tile) {
  if (auto* bmd = dynamic_cast<BmdGroundView*>(tile.view)) return &bmd->grassTile;
  if (auto* gpu = dynamic_cast<GpuGroundView*>(tile.view)) return &gpu->grassTile;
  return nullptr;
}

// The grass tile of a ground tile: the one its view refers to while that tile still stands in
// the cell; else the cell's grass when no other ground tile of the cell claims it (grass left by a
// tile removed outside editor mode, or kept when a tile was remade).
TK_Tile* grassOf(TK_Tile& tile, const tavik::TK_Material& grassMaterial) {
  const TK_Room::Stack* stack = tile.room ? tile.room->stack(tile.col, tile.row) : nullptr;
  if (!stack) return nullptr;
  TK_Tile** slot = grassSlot(tile);
  if (slot && *slot && std::find(stack->begin(), stack->end(), *slot) != stack->end()) return *slot;
  TK_Tile* grass = grassMaterial.getTileAt(tile.room, tile.col, tile.row);
  for (TK_Tile* other : *stack) {
    if (other == &tile || other->material != tile.material) continue;
    TK_Tile** claim = grassSlot(*other);
    if (claim && *claim == grass) return nullptr;
  }
  return grass;
}

const std::array<std::string, 3>& squareNames() {
  static const auto* names = new std::array<std::string, 3>{"Ground_RC1_1", "Ground_RC1_2", "Ground_RC1_3"};
  return *names;
}

}  // namespace

GroundMaterial::GroundMaterial(tavik::TK_Map& map, GrassMaterial& grass, SpikesMaterial& spikes)
    : TavikMaterial(map, "TavikGround", "C", true), grassMaterial(&grass), spikesMaterial(&spikes) {
  addTiles(TK_TileShape::RC1, {"Ground_RC1_1"});
  addTiles(TK_TileShape::ADV_RC, {"Ground_RC1_1"});
  addGroundShapesAndPhysics(*this);
}

TK_Tile* GroundMaterial::createTile(TK_Room* room, std::uint32_t col, std::uint32_t row, std::uint32_t shapeIndex,
                                    std::uint32_t tileIndex) {
  TK_Tile* tile = TavikMaterial::createTile(room, col, row, shapeIndex, tileIndex);
  const TK_Tile* spikeAbove = spikesMaterial->getTile(*tile, 0, -1);
  const TK_Tile* spikeHere = spikesMaterial->getTile(*tile, 0, 0);
  if ((spikeAbove && spikeAbove->shapeIndex == TK_TileShape::RH2) ||
      (spikeHere && spikeHere->shapeIndex == TK_TileShape::RH1))
    tile->shapeIndex = TK_TileShape::ADV_RC;  // drawn already: RC1 and ADV_RC share their picture
  redrawTile(*tile);
  updateTilesAround(*tile);
  return tile;
}

TK_Tile* GroundMaterial::updateTile(TK_Tile* tile, std::uint32_t shapeIndex, std::uint32_t tileIndex) {
  if (!tile) return nullptr;
  TK_Room* room = tile->room;
  const std::uint32_t col = tile->col, row = tile->row;
  if (tile->material) {
    tile->material->removeTile(tile);
  } else {
    tile->remove();
  }
  return createTile(room, col, row, shapeIndex, tileIndex);
}

void GroundMaterial::removeTile(TK_Tile* tile) {
  if (!tile || tile->isPooled()) return;
  if (tile->room) tile->room->removeTile(tile->col, tile->row, tile);
  if (editorMode) {
    dropGrass(*tile);
    updateTilesAround(*tile);
  }
  tile->dispose();
}

const std::string* GroundMaterial::getTileName(const TK_Tile& tile) const {
  if (tile.shapeIndex == TK_TileShape::RC1 || tile.shapeIndex == TK_TileShape::ADV_RC)
    return &squareNames()[(tile.col + tile.row) % 3];
  return TavikMaterial::getTileName(tile);
}

void GroundMaterial::createTileView(TK_Tile* tile) {
  if (tavik::TK_View::gpuMode) {
    std::shared_ptr<GpuGroundView> view = GpuGroundView::create();
    tile->view = view.get();
    tile->gpuView = std::move(view);
    return;
  }
  std::shared_ptr<BmdGroundView> view = BmdGroundView::create();
  tile->view = view.get();
  tile->bmdView = std::move(view);
}

std::int32_t GroundMaterial::getTileShape(const TK_Tile& parentTile, std::int32_t colShift,
                                          std::int32_t rowShift) const {
  const TK_Tile* tile = getTile(parentTile, colShift, rowShift);
  return tile ? static_cast<std::int32_t>(tile->shapeIndex) : 0;
}

void GroundMaterial::updateTilesAround(const TK_Tile& tile) {
  std::array<TK_Tile*, 8> around{};
  for (std::size_t i = 0; i < AROUND.size(); ++i) around[i] = getTile(tile, AROUND[i][0], AROUND[i][1]);
  for (TK_Tile* neighbour : around)
    if (neighbour) redrawTile(*neighbour);
}

void GroundMaterial::dropGrass(TK_Tile& tile) {
  if (TK_Tile* grass = grassOf(tile, *grassMaterial)) grassMaterial->removeTile(grass);
  if (TK_Tile** slot = grassSlot(tile)) *slot = nullptr;
}

void GroundMaterial::redrawTile(TK_Tile& tile) {
  const auto shape = static_cast<std::int32_t>(tile.shapeIndex);
  if (shape == ADV_RC) {
    dropGrass(tile);
    return;
  }
  const std::int32_t lv = getLeftLevel(shape), rv = getRightLevel(shape);
  const std::int32_t grassShape = lv == 0 && rv == 0 ? 1 : shape;
  if (grassShape == 1 && (getTileShape(tile, 0, -1) != 0 || tile.row == 0)) {
    dropGrass(tile);
    return;
  }

  // An end of the grass, unless the neighbour whose top edge starts at the height where this
  // tile's edge ends carries it on: at the top the tile diagonally above (else the one beside),
  // at the middle the one beside, at the bottom the one beside (else the one diagonally below).
  bool rightTail;
  if (rv == 0) {
    const std::int32_t upper = getTileShape(tile, 1, -1);
    rightTail = upper != 0 ? getLeftLevel(upper) != 2 : getLeftLevel(getTileShape(tile, 1, 0)) != 0;
  } else if (rv == 1) {
    rightTail = getLeftLevel(getTileShape(tile, 1, 0)) != 1;
  } else {
    const std::int32_t beside = getTileShape(tile, 1, 0);
    rightTail = beside != 0 ? getLeftLevel(beside) != 2 : getLeftLevel(getTileShape(tile, 1, 1)) != 0;
  }
  bool leftTail;
  if (lv == 0) {
    const std::int32_t upper = getTileShape(tile, -1, -1);
    leftTail = upper != 0 ? getRightLevel(upper) != 2 : getRightLevel(getTileShape(tile, -1, 0)) != 0;
  } else if (lv == 1) {
    leftTail = getRightLevel(getTileShape(tile, -1, 0)) != 1;
  } else {
    const std::int32_t beside = getTileShape(tile, -1, 0);
    leftTail = beside != 0 ? getRightLevel(beside) != 2 : getRightLevel(getTileShape(tile, -1, 1)) != 0;
  }

  const std::uint32_t variant = getGrassTileIndex(tile.col, grassShape, leftTail, rightTail);
  const auto grassShapeIndex = static_cast<std::uint32_t>(grassShape);
  TK_Tile** slot = grassSlot(tile);
  TK_Tile* grass = grassMaterial->getTileAt(tile.room, tile.col, tile.row);
  if (grass && grass->tileIndex == variant && grass->shapeIndex == grassShapeIndex) {
    // Unchanged. A tile remade in a cell whose grass stayed takes that grass as its own.
    if (slot && !*slot && grassOf(tile, *grassMaterial) == grass) *slot = grass;
    return;
  }
  if (grass) {
    if (slot && *slot == grass) *slot = nullptr;
    grassMaterial->removeTile(grass);
  }
  TK_Tile* made = grassMaterial->createTile(tile.room, tile.col, tile.row, grassShapeIndex, variant);
  if (slot) *slot = made;
}

}  // namespace script
