#pragma once
// What the tile views of both display modes read from a tile, so that the bitmap and the GPU view
// of a tile show the same thing.
#include <memory>
#include <string>

#include "tavik/platform/map/TK_Material.h"

namespace runtime {
class GpuTexture;
}

namespace tavik {

class TK_Tile;

// The picture a simple tile shows: its material's name for it, empty for none.
std::string simpleTileName(const TK_Tile& tile);

// A compound tile's content: the material's texture (null when it has none, or the material is
// not compound) at the size of one map cell, then the variant's parts, bottom first (null when the
// material declares none for the tile).
struct CompoundTileContent {
  const std::string* textureName = nullptr;
  double cellSize = 0;
  const TileVariant* parts = nullptr;
};
CompoundTileContent compoundTileContent(const TK_Tile& tile);

// The GPU texture filed under the name; runtime::Error when there is none (a content error).
std::shared_ptr<runtime::GpuTexture> requiredGpuTexture(const std::string& name);

}  // namespace tavik
