/*
 * Checks the level preview at two depths: the outlines composed from a level's terrain, compared
 * as bounding boxes in world units, and the PNG drawn from the same kind of document, compared by
 * sampling pixels. Each test reads a shipped level into a document, hands it to the code under
 * test, and inspects the returned outlines, the result's fields or the written file. The pixel
 * test depends on the result's origin and the drawing scale to find a world point in the picture.
 */
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <cairo.h>

#include <algorithm>
#include <filesystem>

#include "levels/LevelPreview.h"
#include "levels/LevelVocabulary.h"
#include "tools/levels/LevelText.h"

namespace {

using namespace leveltools;

tavik::LevelDocument readLevel(const std::string& text) {
  tavik::LevelDocumentReader reader("Level_1.xml", ROOM_COLS, ROOM_ROWS);
  pugi::xml_document xml;
  reader.parse(xml, text);
  return reader.read(xml);
}

class Picture {
 public:
  // Cairo reports a file it cannot load through an error surface rather than a null pointer, so
  // ok() asks for the status and the destructor may destroy the surface either way.
  explicit Picture(const std::string& path) : surface_(cairo_image_surface_create_from_png(path.c_str())) {}
  ~Picture() { cairo_surface_destroy(surface_); }
  bool ok() const { return cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS; }
  int width() const { return cairo_image_surface_get_width(surface_); }
  int height() const { return cairo_image_surface_get_height(surface_); }
  // Red, green and blue of the pixel.
  std::array<int, 3> at(int x, int y) const {
    // The stride counts bytes, so the row is found through the byte pointer before the cast to
    // 32-bit pixels. Nothing here checks x and y against the size.
    const unsigned char* row = cairo_image_surface_get_data(surface_) + y * cairo_image_surface_get_stride(surface_);
    std::uint32_t p = reinterpret_cast<const std::uint32_t*>(row)[x];
    return {static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF), static_cast<int>(p & 0xFF)};
  }

 private:
  cairo_surface_t* surface_;
};

struct Box {
  double left, top, right, bottom;
};
Box boxOf(const std::vector<physics::Vec2>& ring) {
  // The limits start inverted so that the first point replaces all four; an empty ring would keep
  // left at 1e9 and right at -1e9.
  Box b{1e9, 1e9, -1e9, -1e9};
  for (const auto& p : ring) {
    b.left = std::min(b.left, p.x);
    b.top = std::min(b.top, p.y);
    b.right = std::max(b.right, p.x);
    b.bottom = std::max(b.bottom, p.y);
  }
  return b;
}

TEST(LevelPreview, LevelOneTerrainComposesIntoItsRowAndTheFiveWallRooms) {
  auto outlines = composedOutlines(readLevel(levels_test::shippedLevel(1)));
  std::vector<std::array<double, 4>> boxes;
  for (const auto& o : outlines) {
    Box b = boxOf(o);
    boxes.push_back({b.left, b.top, b.right, b.bottom});
  }
  // Sorting by left, then top, frees the comparison from the order in which the outlines are
  // composed.
  std::sort(boxes.begin(), boxes.end());
  // The walls and the floor of grid row 1 are one U-shaped outline; each wall room is its own.
  const std::vector<std::array<double, 4>> want = {
      {1330, 420, 1400, 490},   // wall room 1,0: under room 1,1's wall
      {1330, 490, 2170, 980},   // grid row 1: walls and floor
      {1330, 980, 1400, 1050},  // wall room 1,2
      {1400, 980, 2100, 1050},  // wall room 2,2: the full row under the floor
      {2100, 420, 2170, 490},   // wall room 3,0
      {2100, 980, 2170, 1050},  // wall room 3,2
  };
  EXPECT_EQ(boxes, want);
}

TEST(LevelPreview, DrawsTilesObjectsOutlinesAndTheHerosStart) {
  std::filesystem::path png = std::filesystem::path(::testing::TempDir()) / "preview_level_1.png";
  PreviewOptions options{levels_test::artDir(), 0.5, true};
  PreviewResult result = drawLevelPreview(readLevel(levels_test::shippedLevel(1)), options, png);
  EXPECT_TRUE(result.missingArt.empty());
  EXPECT_EQ(result.originX, 700);
  EXPECT_EQ(result.originY, 0);
  Picture picture(png.string());
  ASSERT_TRUE(picture.ok());
  ASSERT_EQ(picture.width(), 1050);
  ASSERT_EQ(picture.height(), 735);
  auto at = [&](double worldX, double worldY) {
    // World units become pixels by taking off the origin and halving, as the 0.5 in the options
    // does: world (1645, 950) is pixel (472, 475).
    return picture.at(static_cast<int>((worldX - result.originX) * 0.5), static_cast<int>((worldY - result.originY) * 0.5));
  };
  auto earth = at(1400 + 245, 490 + 460);  // inside a floor square
  EXPECT_GT(earth[0], earth[2] + 40) << "brown ground";
  auto outline = at(1400 + 250, 490 + 420);  // on the floor's top edge
  EXPECT_GT(outline[0], 200);
  EXPECT_LT(outline[1], 120) << "the composed outline";
  auto star = at(1400 + 455, 490 + 395);
  EXPECT_GT(star[0], 200);
  EXPECT_GT(star[1], 150);
  EXPECT_LT(star[2], 110) << "a gold star";
  auto ring = at(1400 + 140 + 36, 490 + 391);  // the start ring around the hero
  EXPECT_GT(ring[0], 200);
  EXPECT_LT(ring[1], 80);
  auto sky = at(1400 + 350, 490 + 60);
  EXPECT_GT(sky[2], sky[0] + 60) << "the level's sky";
}

TEST(LevelPreview, MissingArtIsDrawnAsMarkersAndNamed) {
  std::filesystem::path png = std::filesystem::path(::testing::TempDir()) / "preview_no_art.png";
  PreviewResult result = drawLevelPreview(readLevel(levels_test::shippedLevel(2)), PreviewOptions{"/nonexistent", 0.25, false}, png);
  EXPECT_TRUE(std::filesystem::exists(png));
  EXPECT_TRUE(result.outlines.empty());
  // Each name is looked up on its own, so further missing pictures do not fail the test.
  for (const char* name : {"HeroSprite", "ExitSprite", "StarSprite", "Bush_2", "Ground_RC1_1"})
    EXPECT_NE(std::find(result.missingArt.begin(), result.missingArt.end(), name), result.missingArt.end()) << name;
}

}  // namespace
