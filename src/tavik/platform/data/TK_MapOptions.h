#pragma once
#include <cmath>
#include <cstdint>
#include <optional>

#include "runtime/Rectangle.h"
#include "tavik/platform/constatns/TK_CameraMode.h"
#include "tavik/platform/constatns/TK_TilesComposing.h"
#include "tavik/platform/data/TK_Size.h"

namespace tavik {

// Geometry of a level's map and the map-wide choices of the world (sizes in px). A game
// subclasses it, sets its values in its constructor; init() derives the room size in pixels.
class TK_MapOptions {
 public:
  virtual ~TK_MapOptions() = default;

  // roomWidth and roomHeight from the cell counts and cellSize (fraction cut, NaN gives 0).
  void init();

  std::uint32_t roomCols = 0;
  std::uint32_t roomRows = 0;
  double cellSize = NAN;
  std::optional<runtime::Rectangle> viewPort;
  std::optional<TK_Size> objectsCellSize;
  std::uint32_t backgroundColor = 0x666666;
  bool cropFrame = false;
  double scaleCoeff = 1;
  std::int32_t cameraMode = TK_CameraMode::ROOM_BY_ROOM;
  std::int32_t tilesComposing = TK_TilesComposing::NONE;
  std::uint32_t roomWidth = 0;
  std::uint32_t roomHeight = 0;
};

}  // namespace tavik
