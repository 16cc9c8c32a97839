#pragma once
#include <cstdint>
#include <string>

#include "script/materials/TavikMaterial.h"

namespace script {

class GrassMaterial;
class SpikesMaterial;

// The level's main terrain "TavikGround" (code "C"): ground bodies of the GROUND physics material
// and callback type, and grass that nobody stores. Whenever a ground tile is made the grass rule
// works out, from the tile's shape and the ground tiles around it (across room borders), whether
// it wears grass on its top edge and which piece (one that runs on, or one that ends on the
// left, the right or both sides); the grass is a tile of the grass material in the same cell,
// which the tile's ground view refers to. Only "TavikGround" tiles count as neighbours. The
// rule changes no ground tile, so the outcome does not depend on the order tiles are made in.
// A tile under an RH2 spike, or made over an RH1 spike in its own cell, is the grass-less square
// ADV_RC. Outside editor mode a removed tile leaves its grass and its neighbours' as they are.
class GroundMaterial : public TavikMaterial {
 public:
  GroundMaterial(tavik::TK_Map& map, GrassMaterial& grassMaterial, SpikesMaterial& spikesMaterial);

  // The base tile (drawn), made ADV_RC below or over a spike as above, then the grass rule on it
  // and on its eight neighbours.
  tavik::TK_Tile* createTile(tavik::TK_Room* room, std::uint32_t col, std::uint32_t row, std::uint32_t shapeIndex,
                             std::uint32_t tileIndex) override;
  // Always a new tile: the old one goes through its own material's removeTile.
  tavik::TK_Tile* updateTile(tavik::TK_Tile* tile, std::uint32_t shapeIndex, std::uint32_t tileIndex) override;
  // Out of its cell and released; in editor mode its grass goes too and the neighbours' grass is
  // worked out again.
  void removeTile(tavik::TK_Tile* tile) override;
  // RC1 and ADV_RC: "Ground_RC1_1" to "Ground_RC1_3" by (column + row) mod 3 within the room,
  // whatever the variant; other shapes as the base.
  const std::string* getTileName(const tavik::TK_Tile& tile) const override;

  // The grass rule on the eight ground neighbours: left, right, above, below, upper left, lower
  // left, upper right, lower right.
  void updateTilesAround(const tavik::TK_Tile& tile);
  // The grass rule on one ground tile: its grass tile is made, replaced or dropped.
  void redrawTile(tavik::TK_Tile& tile);
  // The shape of the ground tile in the shifted cell (see getTile), 0 when there is none.
  std::int32_t getTileShape(const tavik::TK_Tile& parentTile, std::int32_t colShift, std::int32_t rowShift) const;

 protected:
  // A BmdGroundView, or a GpuGroundView in GPU mode.
  void createTileView(tavik::TK_Tile* tile) override;

 private:
  void dropGrass(tavik::TK_Tile& tile);

  GrassMaterial* grassMaterial;
  SpikesMaterial* spikesMaterial;
};

}  // namespace script
