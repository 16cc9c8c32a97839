/*
 * Derives room pixels from values set beforehand: 20 columns of 32.5 px give 650.
 */
#include "tavik/platform/data/TK_MapOptions.h"

#include "runtime/Numbers.h"

namespace tavik {

void TK_MapOptions::init() {
  roomWidth = runtime::toUint32(roomCols * cellSize);
  roomHeight = runtime::toUint32(roomRows * cellSize);
}

}  // namespace tavik
