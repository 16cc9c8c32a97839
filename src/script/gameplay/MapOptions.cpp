/*
 * Fills in the game's map settings when the object is constructed.
 */
#include "script/gameplay/MapOptions.h"

#include "script/Settings.h"

namespace script {

MapOptions::MapOptions() {
  cropFrame = true;
  roomCols = 10;
  roomRows = 7;
  backgroundColor = 6710886;
  cellSize = 70;
  viewPort = Settings::VIEWPORT;
  // Needs the three values set above: 10 * 70 by 7 * 70.
  objectsCellSize = tavik::TK_Size(roomCols * cellSize, roomRows * cellSize);
  tilesComposing = tavik::TK_TilesComposing::HORISONTAL;
  cameraMode = tavik::TK_CameraMode::ROOM_BY_ROOM;
}

}  // namespace script
