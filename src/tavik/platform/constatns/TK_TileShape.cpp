/*
 * Turns a tile shape code into its name through a table indexed by the code.
 */
#include "tavik/platform/constatns/TK_TileShape.h"

#include <array>

namespace tavik {
namespace {

// The order must follow the codes in the header: entry 6 is "TR1" because TR1 is 6. A missing
// entry would leave a null pointer at the end.
constexpr std::array<const char*, TK_TileShape::TOTAL_SHAPES> kNames = {
    "NUL", "RC1", "RV1", "RV2", "RH1", "RH2", "TR1", "TR2", "TR3", "TR4", "TP1", "TP2",
    "TP3", "TP4", "TP5", "TP6", "TP7", "TP8", "TH1", "TH2", "TH3", "TH4", "TH5", "TH6",
    "TH7", "TH8", "TV1", "TV2", "TV3", "TV4", "TV5", "TV6", "TV7", "TV8", "ADV_RC"};

}  // namespace

std::string TK_TileShape::getName(std::uint32_t shapeIndex) {
  return shapeIndex < TOTAL_SHAPES ? kNames[shapeIndex] : "";
}

}  // namespace tavik
