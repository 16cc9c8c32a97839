/*
 * Checks the tile geometry tables: the outline rings used for physics and drawing, the texture
 * rows, and the one-letter codes of map text. A shape code selects a ring in unit coordinates,
 * which is scaled by the cell size; texture rows hold the same corners, with quads reordered for a
 * triangle strip. Code 0 is the empty shape, 34 shares the full square of code 1, and codes past
 * the end give empty results.
 */
#include <gtest/gtest.h>

#include "physics/ConvexSplit.h"
#include "runtime/Shape.h"
#include "tavik/platform/constatns/TK_TileShapePoints.h"
#include "tavik/platform/constatns/TK_TileTexturePoints.h"
#include "tavik/platform/data/TK_Point.h"
#include "tavik/platform/map/TK_MaterialCodes.h"

namespace {

using namespace tavik;
using runtime::Point;

TEST(TileShapesTest, EveryShapeHasItsNameAreaAndAClockwiseRing) {
  struct Case {
    std::uint32_t code;
    const char* name;
    double area;
    // The starting corner at cell size 1. A ring rotated by one corner would keep its area and
    // direction, so only this field catches the change.
    Point first;
  } cases[] = {
      {0, "NUL", 0, {}},         {1, "RC1", 1, {0, 0}},      {2, "RV1", 0.5, {0, 0}},    {3, "RV2", 0.5, {0.5, 0}},
      {4, "RH1", 0.5, {0, 0}},   {5, "RH2", 0.5, {0, 0.5}},  {6, "TR1", 0.5, {0, 1}},    {7, "TR2", 0.5, {0, 0}},
      {8, "TR3", 0.5, {0, 0}},   {9, "TR4", 0.5, {0, 0}},    {10, "TP1", 0.75, {0, 0.5}}, {11, "TP2", 0.75, {0, 0}},
      {12, "TP3", 0.75, {0, 0}}, {13, "TP4", 0.75, {0, 0}},  {14, "TP5", 0.75, {0.5, 0}}, {15, "TP6", 0.75, {0, 0}},
      {16, "TP7", 0.75, {0, 0}}, {17, "TP8", 0.75, {0, 0}},  {18, "TH1", 0.25, {0, 1}},  {19, "TH2", 0.25, {0, 0.5}},
      {20, "TH3", 0.25, {0, 0}}, {21, "TH4", 0.25, {0, 0}},  {22, "TH5", 0.25, {0, 0.5}}, {23, "TH6", 0.25, {0, 0}},
      {24, "TH7", 0.25, {0, 0.5}}, {25, "TH8", 0.25, {0, 0.5}}, {26, "TV1", 0.25, {1, 0}}, {27, "TV2", 0.25, {0, 0}},
      {28, "TV3", 0.25, {0.5, 0}}, {29, "TV4", 0.25, {0, 0}}, {30, "TV5", 0.25, {0.5, 0}}, {31, "TV6", 0.25, {0.5, 0}},
      {32, "TV7", 0.25, {0, 0}}, {33, "TV8", 0.25, {0.5, 0}}, {34, "ADV_RC", 1, {0, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TK_TileShape::getName(c.code), c.name);
    EXPECT_DOUBLE_EQ(TK_TileShapePoints::area(c.code), c.area) << c.name;
    auto ring = TK_TileShapePoints::getPhysicShape(c.code, 1);
    // An empty ring has no front(), so the loop must move on before the corner checks.
    if (c.code == 0) {
      EXPECT_TRUE(ring.empty());
      continue;
    }
    ASSERT_FALSE(ring.empty());
    EXPECT_EQ(ring.front().x, c.first.x) << c.name;
    EXPECT_EQ(ring.front().y, c.first.y) << c.name;
    // With y pointing down, the square (0,0), (1,0), (1,1), (0,1) runs clockwise and its shoelace
    // sum is positive.
    EXPECT_GT(physics::ConvexSplit::signedArea(ring), 0) << c.name << " runs clockwise on screen";
  }
  EXPECT_EQ(TK_TileShape::getName(35), "");
  EXPECT_TRUE(TK_TileShapePoints::getPhysicShape(35, 70).empty());
}

TEST(TileShapesTest, PointsScaleToTheCellAndCutHalvesTowardZero) {
  EXPECT_EQ(TK_TileShapePoints::getPhysicShape(TK_TileShape::RC1, 70),
            (std::vector<physics::Vec2>{{0, 0}, {70, 0}, {70, 70}, {0, 70}}));
  // Half a cell of 70 is 35, and the triangle covers 35 * 70 / 2 = 1225, a quarter of 4900,
  // matching its area of 0.25.
  EXPECT_EQ(TK_TileShapePoints::getPhysicShape(TK_TileShape::TV5, 70),
            (std::vector<physics::Vec2>{{35, 0}, {35, 70}, {0, 70}}));
  std::vector<TK_Point*> points = TK_TileShapePoints::getShapePoints(TK_TileShape::RV2, 71);
  ASSERT_EQ(points.size(), 4u);
  EXPECT_EQ(points[0]->x, 35);  // 35.5 cut
  EXPECT_EQ(points[1]->x, 71);
  // The points come back as raw pointers that the caller has to dispose of one by one.
  for (TK_Point* p : points) p->dispose();
  EXPECT_EQ(TK_TileShapePoints::POINTS[1].view().size(), 4u);
  EXPECT_EQ(TK_TileShapePoints::getPhysicShape(TK_TileShape::ADV_RC, 70), TK_TileShapePoints::getPhysicShape(1, 70));
}

TEST(TileShapesTest, TextureRowsRepeatTrianglesAndReorderQuadsAsAStrip) {
  auto row = [](std::uint32_t code) { return TK_TileTexturePoints::getShapePoints(code, 1); };
  // A strip draws corners 0-1-2 and then 1-2-3. In ring order the two triangles of a quad would
  // overlap and leave a gap, so the last two corners are swapped; a triangle keeps its ring order.
  EXPECT_EQ(row(TK_TileShape::TP1), (std::vector<Point>{{0, 0.5}, {1, 0}, {0, 1}, {1, 1}}));
  EXPECT_EQ(row(TK_TileShape::TR1), (std::vector<Point>{{0, 1}, {1, 0}, {1, 1}}));
  EXPECT_EQ(row(TK_TileShape::RC1), (std::vector<Point>{{0, 0}, {1, 0}, {0, 1}, {1, 1}}));
  EXPECT_TRUE(row(0).empty());
  // Rows exist for codes 0 to 33, so code 34 has to fall back on another row.
  EXPECT_EQ(TK_TileTexturePoints::POINTS.size(), 34u);
  EXPECT_EQ(row(TK_TileShape::ADV_RC), row(TK_TileShape::RC1));  // no row of its own: the full square
  EXPECT_EQ(TK_TileTexturePoints::getShapePoints(TK_TileShape::TH5, 70),
            (std::vector<Point>{{0, 35}, {70, 0}, {70, 35}}));
}

TEST(TileShapesTest, DrawTileTracesTheClosedOutlineAndAlwaysEndsTheFill) {
  runtime::Shape shape;
  shape.graphics().beginFill(0xFF0000);
  TK_TileShapePoints::drawTile(shape.graphics(), 70, TK_TileShape::TR2);
  runtime::Rectangle r;
  ASSERT_TRUE(shape.graphics().bounds(false, r));
  EXPECT_EQ(r, (runtime::Rectangle{0, 0, 70, 70}));
  // The bounds are the same for either half of the square. Points on both sides of the diagonal
  // tell which half is filled: here the one where y is greater than x.
  EXPECT_TRUE(shape.graphics().hit(10, 60));
  EXPECT_FALSE(shape.graphics().hit(60, 10));

  // The caller begins the fill and drawTile ends it, even for a shape with no corners to trace, so
  // later drawing does not carry on in the tile's colour.
  runtime::Shape none;
  none.graphics().beginFill(0xFF0000);
  TK_TileShapePoints::drawTile(none.graphics(), 70, TK_TileShape::NUL);
  none.graphics().lineTo(10, 10);  // after the ended fill: no fill of its own
  EXPECT_FALSE(none.graphics().hit(5, 5));
}

TEST(MaterialCodesTest, LettersNumberTheShapesAndVariantsBothWays) {
  struct Case {
    const char* letter;
    std::uint32_t index;
  } cases[] = {{"a", 0}, {"b", 1}, {"z", 25}, {"A", 26}, {"I", 34}, {"Z", 51}};
  // Small letters take 0 to 25 and capitals go on from 26, so "I", the ninth capital, is 26 + 8 =
  // 34, the highest shape code.
  for (const Case& c : cases) {
    EXPECT_EQ(TK_MaterialCodes::getIndex(c.letter), c.index) << c.letter;
    EXPECT_EQ(TK_MaterialCodes::getCode(c.index), c.letter);
  }
  // Exactly one ASCII letter is accepted. Empty, longer and non-letter strings all give NO_INDEX
  // rather than a usable number.
  for (const char* bad : {"", "1", "#", "ab", "é"}) EXPECT_EQ(TK_MaterialCodes::getIndex(bad), TK_MaterialCodes::NO_INDEX) << bad;
  EXPECT_EQ(TK_MaterialCodes::getCode(52), "");
}

}  // namespace
