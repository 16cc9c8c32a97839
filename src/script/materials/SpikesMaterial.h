#pragma once
#include <cstdint>

#include "script/materials/TavikMaterial.h"

namespace script {

class GroundMaterial;

// The material "Spikes" (code "E"): terrain that hurts, with static bodies of the callback type
// SPIKES and the physics engine's default material. A spike tile of shape RH2 stands on the
// cell below: a "TavikGround" tile there (in the room below for the bottom row) becomes the
// grass-less square ADV_RC while the spike is there, and RC1 again when it is removed; only the
// ground tile's shape number changes (no redraw, no body rebuilt), its neighbours' grass follows.
class SpikesMaterial : public TavikMaterial {
 public:
  explicit SpikesMaterial(tavik::TK_Map& map);

  tavik::TK_Tile* createTile(tavik::TK_Room* room, std::uint32_t col, std::uint32_t row, std::uint32_t shapeIndex,
                             std::uint32_t tileIndex) override;
  void removeTile(tavik::TK_Tile* tile) override;

  // The ground whose tiles the spikes act on; set once, right after the ground is made and before
  // the first tile. While it is null the spikes act on nothing.
  GroundMaterial* groundMaterial = nullptr;

 private:
  // The ground tile below the spike tile, or null.
  tavik::TK_Tile* groundBelow(const tavik::TK_Tile& spike) const;
};

}  // namespace script
