#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "SvgSymbol.h"

namespace fs = std::filesystem;
using tools_test::alphaAt;
using tools_test::SvgSymbol;

namespace {

const fs::path kArt = fs::path(RQ_SOURCE_DIR) / "assets" / "art";

std::vector<std::string> librarySymbols() {
  std::vector<std::string> names;
  if (fs::is_directory(kArt))
    for (const auto& e : fs::directory_iterator(kArt))
      if (e.path().extension() == ".svg") names.push_back(e.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::unique_ptr<SvgSymbol> loadSymbol(const std::string& name) {
  std::string error;
  auto s = SvgSymbol::load((kArt / (name + ".svg")).string(), error);
  EXPECT_TRUE(s) << name << ": " << error;
  return s;
}

struct Surface {
  explicit Surface(cairo_surface_t* s) : s(s) {}
  Surface(int w, int h) : s(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h)) {}
  ~Surface() { cairo_surface_destroy(s); }
  cairo_surface_t* s;
};

// ------------------------------------------------------------------ every symbol of the library

class LibrarySymbol : public testing::TestWithParam<std::string> {};

TEST_P(LibrarySymbol, ParsesFollowsTheFormatAndDrawsEveryFrame) {
  auto s = loadSymbol(GetParam());
  ASSERT_TRUE(s);
  EXPECT_EQ(s->formatError(), "");
  EXPECT_NEAR(s->width(), s->viewBox().w, 1e-6) << "width must equal the view box width";
  EXPECT_NEAR(s->height(), s->viewBox().h, 1e-6) << "height must equal the view box height";
  ASSERT_FALSE(s->topLevel().empty());

  const int frames = std::max(1, s->frameCount());
  for (int f = 1; f <= frames; ++f) {
    Surface img(s->renderFrame(s->frameCount() ? f : 0));
    EXPECT_GT(tools_test::opaqueCount(img.s), 0) << "frame " << f << " draws nothing";
  }
  // nothing is cut off by the view box (it is the picture's rectangle)
  const auto ink = s->ink();
  ASSERT_TRUE(ink);
  const auto& vb = s->viewBox();
  EXPECT_GE(ink->x, vb.x - 1);
  EXPECT_GE(ink->y, vb.y - 1);
  EXPECT_LE(ink->x + ink->w, vb.x + vb.w + 1);
  EXPECT_LE(ink->y + ink->h, vb.y + vb.h + 1);
}

INSTANTIATE_TEST_SUITE_P(Art, LibrarySymbol, testing::ValuesIn(librarySymbols()),
                         [](const testing::TestParamInfo<std::string>& i) { return i.param; });

// ------------------------------------------------------------------ the names the game asks for

TEST(ArtLibrary, HoldsEveryListedSymbolWithItsFrames) {
  std::ifstream list(fs::path(RQ_SOURCE_DIR) / "tests" / "tools" / "art_names.txt");
  ASSERT_TRUE(list.good());
  std::string line;
  int listed = 0;
  while (std::getline(list, line)) {
    if (line.empty() || line[0] == '#') continue;
    ++listed;
    const auto colon = line.find(':');
    const std::string name = line.substr(0, colon);
    const int minFrames = colon == std::string::npos ? 0 : std::stoi(line.substr(colon + 1));
    if (!fs::exists(kArt / (name + ".svg"))) {
      ADD_FAILURE() << "missing symbol " << name;
      continue;
    }
    auto s = loadSymbol(name);
    if (s && minFrames > 0) {
      EXPECT_GE(s->frameCount(), minFrames) << name << " is played as a clip";
    }
  }
  EXPECT_GT(listed, 0);
}

// ------------------------------------------------------------------ pictures whose layout code relies on

TEST(ArtLibrary, PreloadBarFillIsChildOneStartingAtTheOrigin) {
  auto s = loadSymbol("GN_PreloadBar");
  ASSERT_TRUE(s);
  ASSERT_EQ(s->frameCount(), 0);
  ASSERT_GE(s->topLevel().size(), 2u);
  const auto& fill = s->topLevel()[1];
  ASSERT_FALSE(fill.id.empty()) << "child 1 needs an id to be measured";
  const auto ink = s->ink("#" + fill.id);
  ASSERT_TRUE(ink);
  EXPECT_NEAR(ink->x, 0, 0.5);
  EXPECT_GT(ink->w, 100);
}

TEST(ArtLibrary, DigitGlyphsLineUpFromTheirTopLeftCorner) {
  // a bitmap text lays glyphs side by side at y 0 by their widths: every glyph's box starts at
  // the origin and all glyphs of one style share their height
  for (int style = 1; style <= 6; ++style) {
    SCOPED_TRACE("style " + std::to_string(style));
    std::vector<std::string> glyphs;
    for (int d = 0; d <= 9; ++d) glyphs.push_back("Digit_" + std::to_string(style) + "_" + std::to_string(d));
    const bool punctuated = style >= 2 && style <= 4;
    for (const char* p : {"Colon", "Slash"}) {
      const std::string name = "Digit_" + std::to_string(style) + "_" + p;
      EXPECT_EQ(fs::exists(kArt / (name + ".svg")), punctuated) << name;
      if (punctuated) glyphs.push_back(name);
    }
    double height = -1;
    for (const auto& name : glyphs) {
      auto s = loadSymbol(name);
      ASSERT_TRUE(s) << name;
      EXPECT_EQ(s->viewBox().x, 0) << name;
      EXPECT_EQ(s->viewBox().y, 0) << name;
      if (height < 0) height = s->viewBox().h;
      EXPECT_EQ(s->viewBox().h, height) << name;
    }
  }
}

TEST(ArtLibrary, BarFillsGrowFromTheirLeftEdge) {
  // the HUD scales the fills in x from their origin; the stars bar's lock is placed in units of
  // the 158 px fill
  for (const auto& [name, width] : {std::pair<std::string, double>{"StarsBarMiddle", 158},
                                    {"TimeBarMiddle", 120}}) {
    SCOPED_TRACE(name);
    auto s = loadSymbol(name);
    ASSERT_TRUE(s);
    const auto ink = s->ink();
    ASSERT_TRUE(ink);
    EXPECT_NEAR(ink->x, 0, 0.5);
    EXPECT_NEAR(ink->w, width, 0.5);
    EXPECT_LT(ink->y, 0);
    EXPECT_GT(ink->y + ink->h, 0) << "the origin is on the bar's middle line";
  }
}

// Unit polygons of the tile shapes, as the engine's shape table gives them.
const std::map<std::string, std::vector<std::pair<double, double>>> kShapes = {
    {"RC1", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}},       {"RV1", {{0, 0}, {0.5, 0}, {0.5, 1}, {0, 1}}},
    {"RV2", {{0.5, 0}, {1, 0}, {1, 1}, {0.5, 1}}},   {"RH1", {{0, 0}, {1, 0}, {1, 0.5}, {0, 0.5}}},
    {"RH2", {{0, 0.5}, {1, 0.5}, {1, 1}, {0, 1}}},   {"TR1", {{0, 1}, {1, 0}, {1, 1}}},
    {"TR2", {{0, 0}, {1, 1}, {0, 1}}},               {"TR3", {{0, 0}, {1, 0}, {1, 1}}},
    {"TR4", {{0, 0}, {1, 0}, {0, 1}}},               {"TP1", {{0, 0.5}, {1, 0}, {1, 1}, {0, 1}}},
    {"TP2", {{0, 0}, {1, 0.5}, {1, 1}, {0, 1}}},     {"TP3", {{0, 0}, {1, 0}, {1, 1}, {0, 0.5}}},
    {"TP4", {{0, 0}, {1, 0}, {1, 0.5}, {0, 1}}},     {"TH1", {{0, 1}, {1, 0.5}, {1, 1}}},
    {"TH2", {{0, 0.5}, {1, 1}, {0, 1}}},
};

// Signed distance in px from (x, y) to the border of a convex cell polygon: > 0 inside.
double insideBy(const std::vector<std::pair<double, double>>& unit, double x, double y) {
  double best = 1e9, area = 0;
  const size_t n = unit.size();
  for (size_t i = 0; i < n; ++i)
    area += unit[i].first * unit[(i + 1) % n].second - unit[(i + 1) % n].first * unit[i].second;
  const double sign = area > 0 ? 1 : -1;
  for (size_t i = 0; i < n; ++i) {
    const double x1 = unit[i].first * 70, y1 = unit[i].second * 70;
    const double x2 = unit[(i + 1) % n].first * 70, y2 = unit[(i + 1) % n].second * 70;
    const double ex = x2 - x1, ey = y2 - y1;
    best = std::min(best, sign * (ex * (y - y1) - ey * (x - x1)) / std::hypot(ex, ey));
  }
  return best;
}

TEST(ArtLibrary, GroundPicturesFillExactlyTheirShapeOnTheCell) {
  const std::vector<std::pair<std::string, std::string>> tiles = {
      {"Ground_RC1_1", "RC1"}, {"Ground_RC1_2", "RC1"}, {"Ground_RC1_3", "RC1"}, {"Ground_RV1_1", "RV1"},
      {"Ground_RV2_1", "RV2"}, {"Ground_RH1_1", "RH1"}, {"Ground_RH2_1", "RH2"}, {"Ground_TR1_1", "TR1"},
      {"Ground_TR2_1", "TR2"}, {"Ground_TR3_1", "TR3"}, {"Ground_TR4_1", "TR4"}, {"Ground_TP1_1", "TP1"},
      {"Ground_TP2_1", "TP2"}, {"Ground_TP3_1", "TP3"}, {"Ground_TP4_1", "TP4"}, {"Ground_TH1_1", "TH1"},
      {"Ground_TH2_1", "TH2"}, {"GroundBack_RC1_1", "RC1"}, {"GroundBack_RC1_2", "RC1"}};
  for (const auto& [name, shape] : tiles) {
    SCOPED_TRACE(name);
    auto s = loadSymbol(name);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->viewBox().x, 0);
    EXPECT_EQ(s->viewBox().y, 0);
    Surface cell(70, 70);
    cairo_t* cr = cairo_create(cell.s);
    s->draw(cr, 0, 0);
    cairo_destroy(cr);
    cairo_surface_flush(cell.s);
    int wrong = 0;
    for (int y = 0; y < 70; ++y)
      for (int x = 0; x < 70; ++x) {
        const double d = insideBy(kShapes.at(shape), x + 0.5, y + 0.5);
        const int a = alphaAt(cell.s, x, y);
        if ((d > 1.0 && a != 255) || (d < -1.0 && a != 0)) ++wrong;
      }
    EXPECT_EQ(wrong, 0) << "pixels off the " << shape << " shape";
  }
}

TEST(ArtLibrary, BackTextureIsOpaqueAndRunsOnAcrossRooms) {
  auto s = loadSymbol("GroundTexture");
  ASSERT_TRUE(s);
  const int w = static_cast<int>(s->viewBox().w), h = static_cast<int>(s->viewBox().h);
  EXPECT_EQ(s->viewBox().x, 0);
  EXPECT_EQ(s->viewBox().y, 0);
  // the pattern restarts at every room's corner, so it must divide the 700 x 490 room
  EXPECT_EQ(700 % w, 0);
  EXPECT_EQ(490 % h, 0);
  EXPECT_EQ(w % 70, 0);
  Surface img(s->renderFrame(0));
  EXPECT_EQ(tools_test::opaqueCount(img.s, 254), static_cast<long>(w) * h);
}

uint32_t pixelAt(cairo_surface_t* s, int x, int y) {
  const unsigned char* row = cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
  return reinterpret_cast<const uint32_t*>(row)[x];
}

// Rows where the right edge of `left` and the left edge of `right` differ by more than a soft
// step in some channel. A silhouette crossing the seam on a slope differs in a pixel or two.
int edgeMismatch(cairo_surface_t* left, cairo_surface_t* right) {
  const int w = cairo_image_surface_get_width(left);
  int rows = 0;
  for (int y = 0; y < cairo_image_surface_get_height(left); ++y) {
    const uint32_t a = pixelAt(left, w - 1, y), b = pixelAt(right, 0, y);
    int worst = 0;
    for (int shift = 0; shift < 32; shift += 8)
      worst = std::max(worst, std::abs(int(a >> shift & 255) - int(b >> shift & 255)));
    if (worst > 48) ++rows;
  }
  return rows;
}

TEST(ArtLibrary, ParallaxRowsTileSideBySide) {
  // each row repeats its picture every width; the second background alternates two pictures
  const std::vector<std::pair<std::string, std::string>> joins = {
      {"BcgTreesBack", "BcgTreesBack"},     {"BcgTreesFront", "BcgTreesFront"},
      {"BcgTreesBack_2", "BcgTreesBack_3"}, {"BcgTreesBack_3", "BcgTreesBack_2"},
      {"BcgTreesFront_2", "BcgTreesFront_2"}};
  for (const auto& [a, b] : joins) {
    SCOPED_TRACE(a + " then " + b);
    auto left = loadSymbol(a), right = loadSymbol(b);
    ASSERT_TRUE(left && right);
    EXPECT_EQ(left->viewBox().x, 0);
    EXPECT_EQ(left->viewBox().h, right->viewBox().h);
    Surface l(left->renderFrame(0)), r(right->renderFrame(0));
    EXPECT_LE(edgeMismatch(l.s, r.s), 4);
  }
}

// ------------------------------------------------------------------ a small room: tiles side by side

struct Placed {
  std::string name;
  int col, row;
};

// Columns 0..5, rows 0..3 of 70 px. Ground with its grass on top, a slope up onto a raised
// block, and spikes standing on plain ground.
const std::vector<Placed> kRoom = {
    {"Ground_RC1_1", 3, 1}, {"Ground_RC1_2", 4, 1}, {"Ground_TR1_1", 2, 1},
    {"Ground_RC1_1", 0, 2}, {"Ground_RC1_2", 1, 2}, {"Ground_RC1_3", 2, 2}, {"Ground_RC1_1", 3, 2},
    {"Ground_RC1_2", 4, 2}, {"Ground_RC1_3", 5, 2},
    {"Ground_RC1_2", 0, 3}, {"Ground_RC1_3", 1, 3}, {"Ground_RC1_1", 2, 3}, {"Ground_RC1_2", 3, 3},
    {"Ground_RC1_3", 4, 3}, {"Ground_RC1_1", 5, 3},
    // grass as the game's rule gives it for this terrain
    {"Grass_RC1_3", 0, 2}, {"Grass_RC1_2", 1, 2}, {"Grass_TR1_1", 2, 1}, {"Grass_RC1_1", 3, 1},
    {"Grass_RC1_4", 4, 1},
    {"Spikes_RH2", 5, 1},
};

class TerrainRoom : public testing::Test {
 protected:
  void SetUp() override {
    room_ = std::make_unique<Surface>(6 * 70, 4 * 70);
    cairo_t* cr = cairo_create(room_->s);
    // a margin above the room keeps the grass on row 0 in the picture
    for (const auto& p : kRoom) {
      auto s = loadSymbol(p.name);
      ASSERT_TRUE(s);
      s->draw(cr, p.col * 70, p.row * 70);
    }
    cairo_destroy(cr);
    cairo_surface_flush(room_->s);
    if (const char* dir = std::getenv("RQ_ART_PREVIEW_DIR"))
      cairo_surface_write_to_png(room_->s, (fs::path(dir) / "terrain_room.png").c_str());
  }
  int alpha(int x, int y) const { return alphaAt(room_->s, x, y); }
  std::unique_ptr<Surface> room_;
};

TEST_F(TerrainRoom, GroundIsSolidAcrossEverySharedEdge) {
  // every pixel of the ground mass is opaque, including both pixel columns and rows at each seam
  for (int y = 140; y < 280; ++y)
    for (int x = 0; x < 420; ++x) ASSERT_EQ(alpha(x, y), 255) << "gap at " << x << "," << y;
  for (int y = 70; y < 140; ++y)
    for (int x = 210; x < 350; ++x) ASSERT_EQ(alpha(x, y), 255) << "gap at " << x << "," << y;
  // the slope meets the block on its right and the floor below without a gap
  for (int y = 72; y < 140; ++y) {
    EXPECT_EQ(alpha(209, y), 255) << "slope edge at row " << y;
  }
}

TEST_F(TerrainRoom, GrassRunsOnWithoutABreak) {
  // the turf band is opaque across the seams of a continuing run
  for (int seam : {70, 280}) {
    const int top = seam == 70 ? 140 : 70;
    for (int y = top - 3; y <= top + 8; ++y) {
      EXPECT_EQ(alpha(seam - 1, y), 255) << "seam " << seam << " row " << y;
      EXPECT_EQ(alpha(seam, y), 255) << "seam " << seam << " row " << y;
    }
  }
  // where the slope's grass meets the flat top of the block
  for (int y = 70 - 3; y <= 70 + 8; ++y) {
    EXPECT_EQ(alpha(209, y), 255) << "row " << y;
    EXPECT_EQ(alpha(210, y), 255) << "row " << y;
  }
  // a run's ends are rounded: the band stops a few pixels past its last cell
  EXPECT_EQ(alpha(350 + 10, 70 + 2), 0);
}

TEST_F(TerrainRoom, SpikesStandOnTheGroundBelowThem) {
  // the base plate reaches both cell edges and touches the ground below
  for (int x : {350, 419}) EXPECT_EQ(alpha(x, 139), 255) << "plate at " << x;
  // the spikes fill the lower half only
  EXPECT_EQ(alpha(385, 75), 0);
  EXPECT_GT(alpha(350 + 12, 125), 200);
}

}  // namespace
