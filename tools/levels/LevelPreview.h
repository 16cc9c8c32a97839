#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "physics/Vec2.h"
#include "tavik/platform/utils/LevelDocument.h"

// Draws a level to a PNG picture for authoring: the level's rooms and the wall rooms that the
// wall builder adds, every tile with its library picture, the objects and decorations with
// theirs (a labelled marker where the library has none), the outlines that the shape composer
// makes of the terrain (map rows composed together, wall rooms one by one, as in the game) and
// the hero's start. The picture covers the level's rooms and wall rooms.
namespace leveltools {

struct PreviewOptions {
  std::filesystem::path artDir;  // the art library (assets/art)
  double scale = 0.5;            // picture pixels per world pixel, 0.05 to 2
  bool outlines = true;
};

struct PreviewResult {
  double originX = 0, originY = 0;  // the world point at the picture's top-left corner
  double scale = 1;
  int width = 0, height = 0;
  std::vector<std::string> missingArt;  // pictures drawn as markers, once each
  std::vector<std::vector<physics::Vec2>> outlines;  // world px
};

// The composed terrain outlines of the document, in world px.
std::vector<std::vector<physics::Vec2>> composedOutlines(const tavik::LevelDocument& document);

// Draws the document into `png`; runtime::Error when the picture cannot be made or written.
PreviewResult drawLevelPreview(const tavik::LevelDocument& document, const PreviewOptions& options,
                               const std::filesystem::path& png);

}  // namespace leveltools
