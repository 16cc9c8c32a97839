/*
 * Keeps the ground under RH2 spikes in step with them: making or removing such a spike changes the
 * shape of the ground tile below, then has GroundMaterial work out the grass again.
 * GroundMaterial::createTile looks for the spike from its side, so either tile may be made first.
 */
#include "script/materials/SpikesMaterial.h"

#include "script/constants/CallbackTypes.h"
#include "script/materials/GroundMaterial.h"
#include "tavik/platform/constatns/TK_TileShape.h"
#include "tavik/platform/map/TK_Tile.h"

namespace script {

using tavik::TK_Tile;
using tavik::TK_TileShape;

SpikesMaterial::SpikesMaterial(tavik::TK_Map& map) : TavikMaterial(map, "Spikes", "E") {
  addTiles(TK_TileShape::RH1, {"Spikes_RH1", "Spikes_RH1_2"});
  addTiles(TK_TileShape::RH2, {"Spikes_RH2"});
  addTiles(TK_TileShape::RV1, {"Spikes_RV1"});
  addTiles(TK_TileShape::RV2, {"Spikes_RV2"});
  physicCbType = CallbackTypes::SPIKES;
}

TK_Tile* SpikesMaterial::groundBelow(const TK_Tile& spike) const {
  return groundMaterial ? groundMaterial->getTile(spike, 0, 1) : nullptr;
}

TK_Tile* SpikesMaterial::createTile(tavik::TK_Room* room, std::uint32_t col, std::uint32_t row,
                                    std::uint32_t shapeIndex, std::uint32_t tileIndex) {
  TK_Tile* tile = TavikMaterial::createTile(room, col, row, shapeIndex, tileIndex);
  if (shapeIndex == TK_TileShape::RH2) {
    if (TK_Tile* ground = groundBelow(*tile)) {
      // The shape must change before the two calls, which read it: ADV_RC makes redrawTile drop
      // the tile's grass, and the neighbours then end theirs beside it.
      ground->shapeIndex = TK_TileShape::ADV_RC;
      groundMaterial->redrawTile(*ground);
      groundMaterial->updateTilesAround(*ground);
    }
  }
  return tile;
}

void SpikesMaterial::removeTile(TK_Tile* tile) {
  if (!tile) return;
  // Done before the base removal, while the spike still has the room and cell that groundBelow
  // needs.
  if (tile->shapeIndex == TK_TileShape::RH2) {
    if (TK_Tile* ground = groundBelow(*tile)) {
      ground->shapeIndex = TK_TileShape::RC1;
      groundMaterial->redrawTile(*ground);
      groundMaterial->updateTilesAround(*ground);
    }
  }
  TavikMaterial::removeTile(tile);
}

}  // namespace script
