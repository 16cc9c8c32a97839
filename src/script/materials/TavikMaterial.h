#pragma once
#include <cstdint>
#include <string>

#include "tavik/platform/map/TK_Material.h"

namespace tavik {
class TK_Map;
}

namespace script {

// The game's material base: physics on by default, and a lookup of this material's tiles in the
// cells around a tile that crosses room borders. The map and its options must exist when the
// material is made; the room size (cells) is read once, then.
class TavikMaterial : public tavik::TK_Material {
 public:
  TavikMaterial(tavik::TK_Map& map, std::string name, std::string code, bool enablePhysic = true);

  // This very material's first tile in the cell `colShift` columns and `rowShift` rows from the
  // tile's cell (shifts of -1, 0 or +1), in the neighbouring room when the shift leaves the
  // tile's room; null when that room slot is outside the map or empty, or the cell holds none.
  tavik::TK_Tile* getTile(const tavik::TK_Tile& tile, std::int32_t colShift, std::int32_t rowShift) const;

 private:
  tavik::TK_Map* map;
  std::int32_t roomCols;
  std::int32_t roomRows;
};

}  // namespace script
