#pragma once
#include "tavik/platform/data/TK_MapOptions.h"

namespace script {

// The game's map settings: rooms of 10 x 7 cells of 70 px seen one at a time, the objects grid
// filed by whole rooms, terrain merged per map row. The engine's init() derives the room size
// (700 x 490 px).
class MapOptions : public tavik::TK_MapOptions {
 public:
  MapOptions();
};

}  // namespace script
