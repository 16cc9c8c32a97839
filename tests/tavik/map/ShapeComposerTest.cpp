/*
 * Composes tiles into physics bodies and checks the traced outlines, the convex pieces they are
 * split into and the data attached to each body. Tiles are put into rooms, then composeRoom
 * handles one room, or composeMap merges across room borders by the mode in options. Both can run
 * in debug mode, which yields outlines without touching tiles, and the tests set those outlines
 * against the bodies of a real run. Rooms, options and the composer are shared fixture state, so a
 * test that composes several maps disposes the old rooms first. The closing test checks the pooled
 * records the composer works with.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "physics/Body.h"
#include "physics/Shape.h"
#include "tavik/map/ComposerFixture.h"
#include "tavik/platform/constatns/TK_TileShapePoints.h"
#include "tavik/platform/constatns/TK_TilesComposing.h"
#include "tavik/platform/map/composer/TK_Cell.h"
#include "tavik/platform/map/composer/TK_Point.h"
#include "tavik/platform/map/composer/TK_Polygon.h"
#include "tavik/platform/map/composer/TK_Side.h"
#include "tavik/platform/objects/BodyUserData.h"

namespace composer_test {
namespace {

using S = TK_TileShape;
using Ring = std::vector<physics::Vec2>;

// Prints rings so that a failed comparison shows the coordinates. Seventeen significant digits
// tell any two different doubles apart, so equal texts mean equal values in the same order, and
// the starting point of a ring counts too.
std::string text(const std::vector<Ring>& rings) {
  std::ostringstream s;
  s.precision(17);
  for (const Ring& r : rings) {
    s << "[";
    for (physics::Vec2 v : r) s << "(" << v.x << "," << v.y << ")";
    s << "]";
  }
  return s.str();
}

// The traced outlines of one room, in cell units (debug mode: no bodies).
struct OutlineCase {
  const char* name;
  std::vector<Cell> cells;
  std::vector<Ring> outlines;
  // Left empty, this skips the second, real composing run, and only the outline is compared.
  std::vector<std::pair<std::uint32_t, std::uint32_t>> cellOrder;  // of the first polygon, when checked
};

class ComposerOutlines : public ComposerFixture, public ::testing::WithParamInterface<OutlineCase> {};

TEST_P(ComposerOutlines, TraceJoinTakeBackAndSimplifyGiveTheOutline) {
  const OutlineCase& c = GetParam();
  put(room(), c.cells);
  std::vector<Ring> outlines = inCells(composer.composeRoom(room(), options, true));
  EXPECT_EQ(text(outlines), text(c.outlines));
  // A debug run leaves the tiles without bodies but still marks the room as created. The run
  // further down composes the same room again and must give bodies all the same.
  for (const auto& column : room()->tiles)
    for (const auto& stack : column)
      for (TK_Tile* t : stack) EXPECT_FALSE(t->hasBody);
  EXPECT_TRUE(room()->created);
  if (c.cellOrder.empty()) return;
  composer.composeRoom(room(), options);
  std::vector<TK_TileBody*> made = bodies();
  ASSERT_FALSE(made.empty());
  std::vector<std::pair<std::uint32_t, std::uint32_t>> order;
  // The tile list of the first body keeps the order in which cells joined the polygon. For the
  // block that is (0,0), (0,1), (1,1), (1,0): down, across and up again, not row by row.
  for (TK_Tile* t : made.front()->tiles) order.emplace_back(t->col, t->row);
  EXPECT_EQ(order, c.cellOrder);
}

// The outlines are exact results, including their first point, and not the shortest polygon of the
// same form. rampOfTwo drops (1,1) from its slope, yet rampOfThree keeps (2,1) although it lies
// between (0,3) and (3,0). In ringWithSlit the ring runs from (2,0) down to the hole, around it
// and back up to (2,0), so one closed ring encloses 9 - 1 = 8 cells. A change in where tracing
// starts or what simplification removes shows up here even when the area stays the same.
INSTANTIATE_TEST_SUITE_P(
    Layouts, ComposerOutlines,
    ::testing::Values(
        OutlineCase{"square", {{3, 2}}, {{{3, 2}, {4, 2}, {4, 3}, {3, 3}}}, {{3, 2}}},
        OutlineCase{"row", {{0, 0}, {1, 0}, {2, 0}}, {{{0, 0}, {3, 0}, {3, 1}, {0, 1}}}, {}},
        OutlineCase{"column", {{0, 0}, {0, 1}}, {{{0, 0}, {1, 0}, {1, 2}, {0, 2}}}, {}},
        OutlineCase{"L", {{0, 0}, {0, 1}, {1, 1}}, {{{0, 0}, {1, 0}, {1, 1}, {2, 1}, {2, 2}, {0, 2}}},
                    {{0, 0}, {0, 1}, {1, 1}}},
        OutlineCase{"block", {{0, 0}, {1, 0}, {0, 1}, {1, 1}}, {{{0, 0}, {2, 0}, {2, 2}, {0, 2}}},
                    {{0, 0}, {0, 1}, {1, 1}, {1, 0}}},
        OutlineCase{"ringWithSlit",
                    {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}},
                    {{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {2, 2}, {2, 0}, {3, 0}, {3, 3}, {0, 3}}},
                    {{0, 0}, {0, 1}, {0, 2}, {1, 2}, {2, 2}, {2, 1}, {2, 0}, {1, 0}}},
        OutlineCase{"thirteen",
                    {{1, 0}, {2, 0}, {3, 0}, {0, 1}, {1, 1}, {2, 1}, {3, 1}, {1, 2}, {2, 2}, {3, 2}, {1, 3}, {2, 3}, {3, 3}},
                    {{{0, 1}, {1, 1}, {1, 0}, {4, 0}, {4, 4}, {1, 4}, {1, 3}, {1, 2}, {0, 2}}},
                    {}},
        OutlineCase{"triangleBesideSquare", {{0, 0, S::TR1}, {1, 0}}, {{{0, 1}, {1, 0}, {2, 0}, {2, 1}}}, {}},
        OutlineCase{"halfWithoutRightSide",
                    {{0, 0, S::RV1}, {1, 0}},
                    {{{0, 0}, {0.5, 0}, {0.5, 1}, {0, 1}}, {{1, 0}, {2, 0}, {2, 1}, {1, 1}}},
                    {}},
        OutlineCase{"squareOverLowerHalf",
                    {{0, 0}, {0, 1, S::RH2}},
                    {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {{0, 1.5}, {1, 1.5}, {1, 2}, {0, 2}}},
                    {}},
        OutlineCase{"squareOverUpperHalf", {{0, 0}, {0, 1, S::RH1}}, {{{0, 0}, {1, 0}, {1, 1.5}, {0, 1.5}}}, {}},
        OutlineCase{"squareOverRightHalf",
                    {{0, 0}, {0, 1, S::RV2}},
                    {{{0, 0}, {1, 0}, {1, 2}, {0.5, 2}, {0.5, 1}, {0, 1}}},
                    {}},
        OutlineCase{"halfTriangleBesideSquare",
                    {{0, 0, S::TH1}, {1, 0}},
                    {{{0, 1}, {1, 0.5}, {1, 0}, {2, 0}, {2, 1}}},
                    {}},
        OutlineCase{"rampOfTwo",
                    {{0, 1, S::TR1}, {1, 0, S::TR1}, {1, 1}, {2, 0}, {2, 1}},
                    {{{0, 2}, {2, 0}, {3, 0}, {3, 2}}},
                    {}},
        OutlineCase{"rampOfThree",
                    {{0, 2, S::TR1}, {1, 1, S::TR1}, {2, 0, S::TR1}, {1, 2}, {2, 1}, {2, 2}, {3, 0}, {3, 1}, {3, 2}},
                    {{{0, 3}, {2, 1}, {3, 0}, {4, 0}, {4, 3}}},
                    {}},
        OutlineCase{"firstPointOnAStraightLine",
                    {{0, 1, S::TV1}, {1, 0, S::TP5}, {1, 1}},
                    {{{1, 1}, {1.5, 0}, {2, 0}, {2, 2}, {0.5, 2}}},
                    {}},
        OutlineCase{"shortCutCoversTheGap",
                    {{0, 0, S::TP2}, {1, 0, S::TP4}, {2, 0}, {0, 1, S::TH3}, {1, 1}, {2, 1, S::TH4}, {1, 2},
                     {2, 2, S::TP2}},
                    {{{0, 0}, {1, 0.5}, {1, 0}, {3, 0}, {3, 1}, {2, 1.5}, {2, 2}, {3, 2.5}, {3, 3}, {1, 3}, {1, 1.5}, {0, 1}}},
                    {}},
        // The seed's first point is replaced by a later join: the replacing point starts the ring.
        OutlineCase{"firstPointReplaced",
                    {{0, 1, S::TV1}, {1, 0}, {2, 0}, {1, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}},
                    {{{1, 1}, {1, 0}, {3, 0}, {3, 3}, {0, 3}, {0, 2}, {0.5, 2}}},
                    {{0, 1}, {0, 2}, {1, 2}, {2, 2}, {2, 1}, {2, 0}, {1, 0}, {1, 1}}},
        OutlineCase{"touchingInAPoint",
                    {{0, 0, S::RV1}, {0, 1, S::RV2}},
                    {{{0, 0}, {0.5, 0}, {0.5, 1}, {1, 1}, {1, 2}, {0.5, 2}, {0.5, 1}, {0, 1}}},
                    {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace composer_test

namespace composer_test {
namespace {

// Adds up the pieces one by one, so an overlap between two pieces raises the sum and a gap lowers
// it. That makes it a check of the split when compared with the outline's area.
double bodyArea(const physics::Body& body) {
  double sum = 0;
  for (const auto& shape : body.shapes()) sum += shoelace(shape->vertices());
  return sum;
}

TEST_F(ComposerFixture, OneSquareGivesOneStaticGroundBodyAtTheOrigin) {
  TK_Tile* tile = put(room(), 3, 2, S::RC1);
  composer.composeRoom(room(), options);
  ASSERT_TRUE(tile->hasBody);
  ASSERT_NE(tile->body, nullptr);
  const physics::Body& body = *tile->body->body;
  EXPECT_EQ(body.type(), physics::BodyType::Static);
  EXPECT_EQ(body.position().x, 0);
  EXPECT_EQ(body.position().y, 0);
  // Composing only builds the body; adding it to a physics space is a separate step.
  EXPECT_FALSE(body.inSpace());
  EXPECT_TRUE(body_data::isGround(body));
  ASSERT_NE(body_data::tiles(body), nullptr);
  EXPECT_EQ(*body_data::tiles(body), std::vector<TK_Tile*>{tile});
  ASSERT_EQ(body.shapes().size(), 1u);
  // Only the extremes are compared, so the check does not depend on which vertex comes first. With
  // cells of 70 units and the body at the origin, column 3 spans 3 * 70 = 210 to 4 * 70 = 280 and
  // row 2 spans 140 to 210.
  double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
  for (physics::Vec2 v : body.shapes()[0]->vertices()) {
    minX = std::min(minX, v.x), maxX = std::max(maxX, v.x), minY = std::min(minY, v.y), maxY = std::max(maxY, v.y);
  }
  EXPECT_EQ(minX, 210);
  EXPECT_EQ(maxX, 280);
  EXPECT_EQ(minY, 140);
  EXPECT_EQ(maxY, 210);
  EXPECT_EQ(bodyArea(body), 70.0 * 70);
}

// A floor through two rooms side by side and a column from a room into the room below, composed
// in each mode: how many bodies each becomes.
TEST_F(ComposerFixture, ModesMergeAcrossTheBordersOfTheirGroups) {
  struct Case {
    std::int32_t mode;
    std::size_t floorBodies, columnBodies;
  };
  // The floor crosses a border between left and right rooms, the column one between upper and
  // lower rooms. VERTICAL therefore joins only the column, HORISONTAL only the floor, ALL_MAP
  // both, and BY_ROOMS leaves two bodies of each.
  for (const Case& c : {Case{TK_TilesComposing::BY_ROOMS, 2, 2}, Case{TK_TilesComposing::VERTICAL, 2, 1},
                        Case{TK_TilesComposing::HORISONTAL, 1, 2}, Case{TK_TilesComposing::ALL_MAP, 1, 1}}) {
    SCOPED_TRACE(c.mode);
    // Each mode needs fresh rooms: the tiles of the previous pass already carry bodies, which
    // would be counted again.
    for (auto& column : rooms)
      for (TK_Room*& r : column)
        if (r) r->dispose(), r = nullptr;
    makeMap(2, 2);
    options.tilesComposing = c.mode;
    // Floor: row 6 of room (0,0) cols 8-9 and of room (1,0) cols 0-1.
    put(room(0, 0), {{8, 6}, {9, 6}});
    // Rooms are 10 cells wide and 7 high, so columns 0-1 here are global columns 10-11 and
    // continue the floor's 8-9 without a gap.
    put(room(1, 0), {{0, 6}, {1, 6}});
    // Column: col 5 of room (1,0) rows 5-6, and of the room below rows 0-1.
    put(room(1, 0), {{5, 5}, {5, 6}});
    // Rows 0-1 of the lower room are global rows 7-8, right below rows 5-6, and column 5 of the
    // right-hand rooms is global column 15.
    put(room(1, 1), {{5, 0}, {5, 1}});
    if (c.mode == TK_TilesComposing::BY_ROOMS) {
      for (auto& column : rooms)
        for (TK_Room* r : column)
          if (r) composer.composeRoom(r, options);
    } else {
      // composeMap does nothing in BY_ROOMS mode, which is why that mode goes room by room through
      // composeRoom above.
      composer.composeMap(rooms, options, 2, 2);
    }
    std::size_t floor = 0, column = 0;
    for (TK_TileBody* b : bodies()) {
      // The row alone is not enough, because the column also has a tile in global row 6. Excluding
      // global column 15 keeps a column body from being counted as floor, whichever of its tiles
      // is first.
      bool onFloor = b->tiles.front()->globalRow == 6 && b->tiles.front()->globalCol != 15;
      (onFloor ? floor : column) += 1;
      for (TK_Tile* t : b->tiles) EXPECT_EQ(t->body, b);
    }
    EXPECT_EQ(floor, c.floorBodies);
    EXPECT_EQ(column, c.columnBodies);
    // A room without tiles, such as (0, 1), has to be marked as created too.
    for (auto& col : rooms)
      for (TK_Room* r : col) EXPECT_TRUE(!r || r->created);
  }
}

TEST_F(ComposerFixture, ComposeMapWithoutAGroupModeMakesNothing) {
  makeMap(1, 1);
  TK_Tile* tile = put(room(), 1, 1, S::RC1);
  // One tile serves all three values because none of them may change it. The room must also stay
  // uncreated, unlike after composeRoom, which sets the flag even when it finds nothing to build.
  for (std::int32_t mode : {TK_TilesComposing::NONE, TK_TilesComposing::BY_ROOMS, 9}) {
    options.tilesComposing = mode;
    composer.composeMap(rooms, options, 1, 1);
    EXPECT_FALSE(tile->hasBody);
    EXPECT_FALSE(room()->created);
  }
}

TEST_F(ComposerFixture, OnlyFacingOpenSidesOfOneMaterialJoin) {
  put(room(), {{0, 0}, {1, 1}});                      // corner to corner
  put(room(), {{4, 0}});
  put(room(), 5, 0, S::RC1, &rock);                   // another material alongside
  TK_Tile* none = put(room(), 7, 0, S::NUL);          // no shape
  TK_Tile* deco = put(room(), 8, 0, S::RC1, &decor);  // no physics
  composer.composeRoom(room(), options);
  // Two bodies from the squares that meet only at a corner, one from the square at (4,0) and one
  // from the rock beside it. That pair shares a full side, so only the material keeps them apart.
  EXPECT_EQ(bodies().size(), 4u);
  EXPECT_FALSE(none->hasBody);
  EXPECT_FALSE(deco->hasBody);
}

TEST_F(ComposerFixture, MaterialFlagsReachTheBody) {
  ground.isSensor = true;
  ground.isFluid = true;
  rock.isKinematic = true;
  rock.physicCbType = physics::CallbackType(5);
  put(room(), {{0, 0}, {1, 0}, {0, 1}});
  put(room(), {{5, 0}, {5, 1}}, &rock);
  composer.composeRoom(room(), options);
  for (TK_TileBody* b : bodies()) {
    // A body holds tiles of one material, so its first tile tells which set of expectations
    // applies. The ground tiles form an L of three and the rock tiles a column of two.
    bool isRock = b->tiles.front()->material == &rock;
    EXPECT_EQ(b->body->type(), isRock ? physics::BodyType::Kinematic : physics::BodyType::Static);
    for (const auto& shape : b->body->shapes()) {
      EXPECT_EQ(shape->sensor(), !isRock);
      EXPECT_EQ(shape->fluid(), !isRock);
    }
    if (isRock) {
      EXPECT_TRUE(b->body->hasCallbackType(*rock.physicCbType));
    }
    EXPECT_EQ(b->tiles.size(), isRock ? 2u : 3u);
  }
}

TEST_F(ComposerFixture, TheLaterOfTwoTilesOfOneMaterialInACellTakesPart) {
  TK_Tile* lower = put(room(), 2, 2, S::RC1);
  TK_Tile* upper = put(room(), 2, 2, S::TR1);
  composer.composeRoom(room(), options);
  EXPECT_FALSE(lower->hasBody);
  EXPECT_EQ(lower->body, nullptr);
  ASSERT_TRUE(upper->hasBody);
  // The triangle fills half its cell, 70 * 70 / 2 = 2450. A result of 4900 would mean that the
  // covered square had been used instead.
  EXPECT_EQ(bodyArea(*upper->body->body), 70.0 * 70 / 2);
}

TEST_F(ComposerFixture, ARoomWithoutPhysicsGivesNothingAndIsStillCreated) {
  put(room(), 1, 1, S::RC1, &decor);
  EXPECT_TRUE(composer.composeRoom(room(), options).empty());
  EXPECT_TRUE(room()->created);
  EXPECT_TRUE(bodies().empty());
}

// The table of awkward outlines, each in every mode, inside one room and across the rooms'
// borders: the pieces are convex, their areas add up to the outline's area exactly and cover the
// tiles, and a second run gives the same outlines and pieces bit for bit.
struct Layout {
  const char* name;
  std::vector<Cell> cells;  // relative to the origin of the run
};

// Cells are offsets from the origin given to compose. To stay inside room (0, 0) from (1, 1) a
// layout may take up to 9 columns and 6 rows; from (8, 5) the 2 by 2 map leaves room for 12
// columns and 9 rows.
std::vector<Layout> awkwardLayouts() {
  return {
      {"L", {{0, 0}, {0, 1}, {1, 1}}},
      {"ringWithSlit", {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}}},
      {"touchingInAPoint", {{0, 0, S::RV1}, {0, 1, S::RV2}, {3, 0}, {4, 1}}},
      {"slitToAnIrregularHole", {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {0, 1}, {3, 1}, {0, 2}, {1, 2}, {3, 2}, {0, 3}, {1, 3}, {2, 3}, {3, 3}}},
      // The join taken back leaves a spike along the slit; simplification takes its tip.
      {"thirteen",
       {{1, 0}, {2, 0}, {3, 0}, {0, 1}, {1, 1}, {2, 1}, {3, 1}, {1, 2}, {2, 2}, {3, 2}, {1, 3}, {2, 3}, {3, 3}}},
      {"firstPointReplaced", {{0, 1, S::TV1}, {1, 0}, {2, 0}, {1, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}}},
      {"ramps", {{0, 2, S::TR1}, {1, 1, S::TR1}, {2, 0, S::TR1}, {1, 2}, {2, 1}, {2, 2}, {3, 0}, {3, 1}, {3, 2},
                 {4, 0, S::TR3}, {4, 1, S::TV3}, {4, 2, S::TH7}}},
  };
}

// What one run produced: the outlines, and the convex pieces of all bodies listed body after body.
// Both are kept by value, so they can be compared after the next run has disposed the rooms.
struct Composed {
  std::vector<TK_ShapeComposer::Outline> outlines;
  std::vector<std::vector<physics::Vec2>> pieces;
};

class ComposerTable : public ComposerFixture {
 protected:
  Composed compose(const Layout& layout, std::int32_t mode, std::uint32_t originCol, std::uint32_t originRow) {
    for (auto& column : rooms)
      for (TK_Room*& r : column)
        if (r) r->dispose(), r = nullptr;
    makeMap(2, 2);
    options.tilesComposing = mode;
    for (const Cell& c : layout.cells) {
      // Global cells are split into room and local cell. Origin (8, 5) plus cell (3, 2) gives (11,
      // 7), which is room (1, 1), column 1, row 0.
      std::uint32_t gc = originCol + c.col, gr = originRow + c.row;
      put(room(gc / 10, gr / 7), gc % 10, gr % 7, c.shape);
    }
    Composed run;
    if (mode == TK_TilesComposing::BY_ROOMS) {
      for (auto& column : rooms)
        for (TK_Room* r : column) {
          if (!r) continue;
          // composeRoom returns the outlines along with making the bodies, so this mode needs one
          // run, while composeMap is run once for the outlines and once for the bodies.
          auto o = composer.composeRoom(r, options);
          run.outlines.insert(run.outlines.end(), o.begin(), o.end());
        }
    } else {
      composer.composeMap(rooms, options, 2, 2, true, &run.outlines);
      for (auto& column : rooms)
        for (TK_Room* r : column) {
          if (!r) continue;
          for (const auto& stack : r->tiles)
            for (const auto& cell : stack)
              for (const TK_Tile* t : cell) EXPECT_FALSE(t->hasBody) << "debug mode changes no tile";
          // Clears the flag so that the real run starts from rooms that count as not yet composed.
          r->created = false;
        }
      composer.composeMap(rooms, options, 2, 2);
    }
    std::vector<TK_TileBody*> made = bodies();
    EXPECT_EQ(made.size(), run.outlines.size());
    // Bodies and outlines are paired by index, so bodies() has to list them in the order they were
    // composed. The double bound keeps the loop within both lists when the size check above has
    // failed without stopping the test.
    for (std::size_t i = 0; i < made.size() && i < run.outlines.size(); ++i) {
      double tilesArea = 0;
      for (const TK_Tile* t : made[i]->tiles) tilesArea += TK_TileShapePoints::area(t->shapeIndex) * 70 * 70;
      for (const auto& shape : made[i]->body->shapes()) {
        EXPECT_TRUE(isConvex(shape->vertices()));
        run.pieces.push_back(shape->vertices());
      }
      EXPECT_EQ(bodyArea(*made[i]->body), shoelace(run.outlines[i])) << "outline " << i;
      // Not an equality: simplification may cut across a gap beside the tiles, so a body can cover
      // more than its tiles but never less. The tile area is a fraction of a cell, scaled by 70 *
      // 70.
      EXPECT_GE(bodyArea(*made[i]->body), tilesArea);
    }
    return run;
  }
};

TEST_F(ComposerTable, AwkwardOutlinesSplitExactlyInEveryModeAndRepeat) {
  for (const Layout& layout : awkwardLayouts())
    for (std::int32_t mode : {TK_TilesComposing::BY_ROOMS, TK_TilesComposing::VERTICAL,
                              TK_TilesComposing::HORISONTAL, TK_TilesComposing::ALL_MAP}) {
      // (1, 1): inside room (0, 0); (8, 5): two cells left of and above the rooms' borders.
      for (auto [col, row] : {std::pair{1u, 1u}, std::pair{8u, 5u}}) {
        SCOPED_TRACE(std::string(layout.name) + " mode " + std::to_string(mode) + " at " + std::to_string(col));
        Composed first = compose(layout, mode, col, row);
        Composed second = compose(layout, mode, col, row);
        // Without this, two runs that both made nothing would compare as equal and pass.
        EXPECT_FALSE(first.pieces.empty());
        EXPECT_EQ(text(first.outlines), text(second.outlines));
        EXPECT_EQ(text(first.pieces), text(second.pieces));
      }
    }
}

// Random layouts of every shape: no walk hangs, every body is split into convex pieces whose
// area is exactly its outline's.
TEST_F(ComposerFixture, RandomLayoutsOfEveryShapeSplitExactly) {
  // The seed is fixed and the output of mt19937 is laid down by the standard, so a failing round
  // number leads to the same layout on every run.
  std::mt19937 rng(20261227);
  for (int round = 0; round < 1500; ++round) {
    for (auto& column : rooms)
      for (TK_Room*& r : column)
        if (r) r->dispose(), r = nullptr;
    TK_Room* rm = room();
    for (std::uint32_t c = 0; c < 7; ++c)
      for (std::uint32_t r = 0; r < 6; ++r) {
        // Of ten values, 0-2 leave the cell empty, 3-5 place a full square and 6-9 draw one of the
        // shapes 1 to 34. The many squares let larger connected areas form.
        std::uint32_t k = rng() % 10;
        if (k < 3) continue;
        put(rm, c, r, k < 6 ? S::RC1 : 1 + rng() % 34);
      }
    auto outlines = composer.composeRoom(rm, options);
    auto made = bodies();
    ASSERT_EQ(outlines.size(), made.size());
    for (std::size_t i = 0; i < made.size(); ++i) {
      for (const auto& shape : made[i]->body->shapes()) ASSERT_TRUE(isConvex(shape->vertices())) << round;
      // Compared without a tolerance, so a split that rounds a coordinate can fail here. The
      // assertion ends the test at the first bad layout and prints its round.
      ASSERT_EQ(bodyArea(*made[i]->body), shoelace(outlines[i])) << round;
    }
  }
  EXPECT_EQ(composer::TK_Side::poolLength() > 0, true);
}

TEST(ComposerRecords, PooledRecordsResetAndPrint) {
  composer::TK_Point* p = composer::TK_Point::create(1.5, 2);
  EXPECT_EQ(p->toString(), "Point[1.5,2]");
  // Linking the point to itself lets the check below see that dispose clears the links before the
  // record is reused.
  p->next = p->prev = p;
  p->dispose();
  EXPECT_EQ(p->next, nullptr);
  p->dispose();
  EXPECT_EQ(composer::TK_Point::create(0, 0), p);
  p->dispose();

  composer::TK_Cell* cell = composer::TK_Cell::create(nullptr);
  EXPECT_EQ(cell->toString(), "Cell[0-0]");
  EXPECT_EQ(cell->getPoint(4), nullptr);
  // An index outside the cell is ignored, here -1 and below 9 through the side. Slot 0 is read
  // afterwards to make sure that neither write was redirected into it.
  cell->setPoint(-1, p);
  composer::TK_Side* side = composer::TK_Side::create(cell, 0, 9);
  EXPECT_EQ(side->pointB(), nullptr);
  side->setPointB(p);
  EXPECT_EQ(cell->getPoint(0), nullptr);
  side->dispose();
  cell->dispose();
  // Taken after the first dispose, so the second one must leave the count alone. A record pooled
  // twice could be handed to two users at once.
  std::size_t cells = composer::TK_Cell::poolLength();
  cell->dispose();
  EXPECT_EQ(composer::TK_Cell::poolLength(), cells);

  composer::TK_Polygon* polygon = composer::TK_Polygon::create(nullptr, nullptr);
  EXPECT_EQ(polygon->length(), 1u);
  std::size_t polygons = composer::TK_Polygon::poolLength();
  // For polygons, dispose does not yet hand the record back to the pool; recycle is the step that
  // does, and the count rises by one only then.
  polygon->dispose();
  EXPECT_EQ(composer::TK_Polygon::poolLength(), polygons);
  polygon->recycle();
  EXPECT_EQ(composer::TK_Polygon::poolLength(), polygons + 1);
}

}  // namespace
}  // namespace composer_test
