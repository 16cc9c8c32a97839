#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "tavik/platform/constatns/TK_TilesComposing.h"

// The development picture of a level's world: its rooms, every tile as its shape filled with its
// material's colour, each ground body's convex pieces (translucent, one colour per body) and the
// outlines the shape composer traced (thick red, a dot at the first point). Level authors and
// reviewers read it to see how the ground merges and splits. The world is headless and built
// from the game's seven material codes and physics flags (A, C, E with physics, G a sensor,
// B, D, F without), with plain tile views: no art is needed. The objects of the
// document, room backgrounds and the common background are left out: only the tiles are read.
namespace world_picture {

struct Options {
  std::int32_t composing = tavik::TK_TilesComposing::HORISONTAL;  // the game's mode
  double scale = 0.5;                                              // picture px per world px
};

struct Summary {
  std::size_t rooms = 0;
  std::size_t tiles = 0;
  std::size_t bodies = 0;  // distinct tile bodies
  std::size_t pieces = 0;  // their convex shapes
  std::size_t outlines = 0;
};

class WorldPicture {
 public:
  explicit WorldPicture(const Options& options);
  ~WorldPicture();
  WorldPicture(const WorldPicture&) = delete;
  WorldPicture& operator=(const WorldPicture&) = delete;

  // Loads the document and builds its tile physics; tavik::LevelDocumentError for a document
  // the loader refuses (the world is then empty).
  void open(std::string_view document, std::string_view name);
  Summary summary() const;
  // Width and height of the picture in px.
  int width() const;
  int height() const;
  // Draws the picture into a PNG file; false with `error` set when it cannot be written.
  bool writePng(const std::string& path, std::string& error) const;

 private:
  struct World;
  std::unique_ptr<World> world_;
  Options options_;
};

}  // namespace world_picture
