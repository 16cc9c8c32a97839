#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "WorldPicture.h"
#include "runtime/Errors.h"

namespace {

std::string fixture(const std::string& name) {
  std::ifstream in(std::string(RQ_FIXTURES_DIR) + "/levels/" + name);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// ARGB of the pixel at (x, y) of a PNG.
struct Png {
  explicit Png(const std::string& path) : surface(cairo_image_surface_create_from_png(path.c_str())) {}
  ~Png() { cairo_surface_destroy(surface); }
  bool ok() const { return cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS; }
  int width() const { return cairo_image_surface_get_width(surface); }
  int height() const { return cairo_image_surface_get_height(surface); }
  std::uint32_t at(int x, int y) const {
    const unsigned char* data = cairo_image_surface_get_data(surface);
    return *reinterpret_cast<const std::uint32_t*>(data + y * cairo_image_surface_get_stride(surface) + x * 4);
  }
  int red(int x, int y) const { return (at(x, y) >> 16) & 0xff; }
  int green(int x, int y) const { return (at(x, y) >> 8) & 0xff; }
  cairo_surface_t* surface;
};

std::string tempPng(const char* name) {
  return (std::filesystem::temp_directory_path() / (std::string("world_picture_") + name + ".png")).string();
}

TEST(WorldPicture, DrawsRoomsTilesBodiesAndTheOutlinesOfTheGamesComposingMode) {
  world_picture::WorldPicture picture({});
  picture.open(fixture("three_rooms.xml"), "three_rooms");
  world_picture::Summary s = picture.summary();
  EXPECT_EQ(s.rooms, 3u);
  EXPECT_EQ(s.tiles, 37u);  // "Hba" names no material of the game
  // Row by row: one floor body through all three rooms (with the wall and the stacked square),
  // and the stack's other tile of its own; "Cba" is ground with physics, "G" the secret sensor.
  EXPECT_EQ(s.bodies, 2u);
  EXPECT_EQ(s.outlines, 2u);
  EXPECT_GE(s.pieces, 4u);

  std::string out = tempPng("three_rooms");
  std::string error;
  ASSERT_TRUE(picture.writePng(out, error)) << error;
  Png png(out);
  ASSERT_TRUE(png.ok());
  EXPECT_EQ(png.width(), 1050);
  EXPECT_EQ(png.height(), 245);
  // The floor's outline runs along the top of row 6 (y 420 -> 210 at half scale): red.
  EXPECT_GT(png.red(500, 208), 180);
  EXPECT_LT(png.green(500, 208), 80);
  // Inside the floor, away from every edge: the ground's brown under the body's tint, not red.
  EXPECT_LT(png.red(500, 230), 200);
  // Open air of a room: the room's pale fill.
  EXPECT_GT(png.green(100, 50), 220);
  std::filesystem::remove(out);
}

TEST(WorldPicture, EachComposingModeGivesItsOwnBodies) {
  struct Case {
    int mode;
    std::size_t bodies, outlines;
  };
  for (const Case& c : {Case{0, 37, 0}, Case{1, 4, 4}, Case{2, 4, 4}, Case{4, 2, 2}}) {
    SCOPED_TRACE(c.mode);
    world_picture::WorldPicture picture({c.mode, 0.25});
    picture.open(fixture("three_rooms.xml"), "three_rooms");
    EXPECT_EQ(picture.summary().bodies, c.bodies);
    EXPECT_EQ(picture.summary().outlines, c.outlines);
  }
}

TEST(WorldPicture, ARefusedDocumentSaysWhy) {
  world_picture::WorldPicture picture({});
  EXPECT_THROW(picture.open("<map cols=\"1\" rows=\"1\"><room", "bad"), runtime::Error);
  std::string error;
  EXPECT_FALSE(picture.writePng("/nonexistent-folder/x.png", error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
