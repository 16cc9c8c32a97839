/*
 * Checks how ground tiles get their grass from the shapes around them, and how that grass follows
 * when tiles are remade or removed. The table of cases lists tiles to place and the grass expected
 * on the ground; the parameterised test builds each map twice, in listed and in reversed order,
 * since the result must not depend on which neighbour was made first. Behaviour that does depend
 * on order, or on a later change to the map, is tested below the table, one scenario per test. The
 * map, the materials and the lookups come from the shared game world fixture.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "runtime/BitmapData.h"
#include "script/GameWorldFixture.h"
#include "script/constants/CallbackTypes.h"
#include "script/constants/Friction.h"
#include "script/materials/view/BmdGroundView.h"
#include "script/materials/view/GpuGroundView.h"
#include "tavik/platform/constatns/TK_TileShape.h"
#include "tavik/platform/textures/TK_GpuAssets.h"

namespace game_world {
namespace {

using S = tavik::TK_TileShape;

// A cell's expected grass: the grass shape and variant, or shape 0 for none.
struct Grass {
  // Cell position inside the room. The room's own position comes last, so {4, 0, 0, 0, 0, 1} reads
  // as column 4, row 0, no grass, in the room at column 0, row 1 of the map.
  std::uint32_t col, row;
  std::uint32_t shape;
  std::uint32_t variant = 0;
  std::uint32_t roomCol = 0, roomRow = 0;
};

// The rooms list may leave map slots empty: two map columns with the single room {0, 0} give a
// tile in column 9 an absent neighbour room on its right.
struct Case {
  const char* name;
  std::uint32_t mapCols, mapRows;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> rooms;
  std::vector<Place> tiles;
  std::vector<Grass> expected;  // every ground tile of the case, with its grass or none
};

// GoogleTest finds this overload through the namespace of Case, so it has to stay in the same one.
// Without it a failure would print the bytes of the struct.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// In a run of full squares the left end has variant 0, the right end 1 and a lone square 4.
// Between the ends the cases give 2 in even columns and 3 in odd ones, so four squares in columns
// 2 to 5 read 0, 3, 2, 1. Half-height tiles number differently: left end 2, middle 0, right end 3.
// A full square in row 0 of its room expects no grass, even with an empty cell above, while a
// slope there keeps its own.
const std::vector<Case>& cases() {
  static const std::vector<Case> table = {
      {"flat run of four",
       1,
       1,
       {{0, 0}},
       {{'C', S::RC1, 2, 3}, {'C', S::RC1, 3, 3}, {'C', S::RC1, 4, 3}, {'C', S::RC1, 5, 3}},
       {{2, 3, 1, 0}, {3, 3, 1, 3}, {4, 3, 1, 2}, {5, 3, 1, 1}}},
      {"single square", 1, 1, {{0, 0}}, {{'C', S::RC1, 4, 3}}, {{4, 3, 1, 4}}},
      {"square in the top row, no room above", 1, 1, {{0, 0}}, {{'C', S::RC1, 4, 0}}, {{4, 0, 0}}},
      {"square in the top row, empty cell above",
       1,
       2,
       {{0, 0}, {0, 1}},
       {{'C', S::RC1, 4, 0, 0, 1}},
       {{4, 0, 0, 0, 0, 1}}},
      {"square in the top row under ground",
       1,
       2,
       {{0, 0}, {0, 1}},
       {{'C', S::RC1, 4, 6, 0, 0}, {'C', S::RC1, 4, 0, 0, 1}},
       {{4, 6, 1, 4, 0, 0}, {4, 0, 0, 0, 0, 1}}},
      {"slope in the top row keeps its grass", 1, 1, {{0, 0}}, {{'C', S::TR1, 4, 0}}, {{4, 0, S::TR1, 1}}},
      {"half square under a square",
       1,
       1,
       {{0, 0}},
       {{'C', S::RC1, 3, 3}, {'C', S::RH2, 3, 4}},
       {{3, 3, 1, 4}, {3, 4, S::RH2, 4}}},
      {"square under a square", 1, 1, {{0, 0}}, {{'C', S::RC1, 3, 3}, {'C', S::RC1, 3, 4}}, {{3, 3, 1, 4}, {3, 4, 0}}},
      {"slope up",
       1,
       1,
       {{0, 0}},
       {{'C', S::RC1, 0, 4},
        {'C', S::RC1, 1, 4},
        {'C', S::RC1, 2, 4},
        {'C', S::RC1, 3, 4},
        {'C', S::TR1, 1, 3},
        {'C', S::RC1, 2, 3},
        {'C', S::RC1, 3, 3}},
       {{0, 4, 1, 0}, {1, 3, S::TR1, 0}, {2, 3, 1, 2}, {3, 3, 1, 1}, {1, 4, 0}, {2, 4, 0}, {3, 4, 0}}},
      {"slope down",
       1,
       1,
       {{0, 0}},
       {{'C', S::RC1, 1, 3}, {'C', S::TR2, 2, 3}, {'C', S::RC1, 2, 4}, {'C', S::RC1, 3, 4}},
       {{1, 3, 1, 0}, {2, 3, S::TR2, 0}, {3, 4, 1, 1}, {2, 4, 0}}},
      {"half-height run",
       1,
       1,
       {{0, 0}},
       {{'C', S::RH2, 1, 3}, {'C', S::RH2, 2, 3}, {'C', S::RH2, 3, 3}},
       {{1, 3, S::RH2, 2}, {2, 3, S::RH2, 0}, {3, 3, S::RH2, 3}}},
      {"half height between squares does not join",
       1,
       1,
       {{0, 0}},
       {{'C', S::RC1, 1, 3}, {'C', S::RH2, 2, 3}, {'C', S::RC1, 3, 3}},
       {{1, 3, 1, 4}, {2, 3, S::RH2, 4}, {3, 3, 1, 4}}},
      {"ramp",
       1,
       1,
       {{0, 0}},
       {{'C', S::RH2, 1, 3}, {'C', S::TP1, 2, 3}, {'C', S::RC1, 3, 3}},
       {{1, 3, S::RH2, 2}, {2, 3, S::TP1, 0}, {3, 3, 1, 1}}},
      {"across a room border",
       2,
       1,
       {{0, 0}, {1, 0}},
       {{'C', S::RC1, 9, 3, 0, 0}, {'C', S::RC1, 0, 3, 1, 0}},
       {{9, 3, 1, 0, 0, 0}, {0, 3, 1, 1, 1, 0}}},
      {"at an empty room slot", 2, 1, {{0, 0}}, {{'C', S::RC1, 9, 3, 0, 0}}, {{9, 3, 1, 4, 0, 0}}},
      {"other ground-like materials above are not ground",
       1,
       1,
       {{0, 0}},
       {{'C', S::RC1, 2, 3},
        {'G', S::RC1, 2, 2},
        {'C', S::RC1, 4, 3},
        {'A', S::RC1, 4, 2},
        {'C', S::RC1, 6, 3},
        {'F', S::RC1, 6, 2}},
       {{2, 3, 1, 4}, {4, 3, 1, 4}, {6, 3, 1, 4}}},
      {"other ground-like materials beside end the grass",
       1,
       1,
       {{0, 0}},
       {{'C', S::RC1, 2, 3}, {'C', S::RC1, 3, 3}, {'A', S::RC1, 4, 3}, {'G', S::RC1, 1, 3}},
       {{2, 3, 1, 0}, {3, 3, 1, 1}}},
      {"half-height spike over a square row",
       1,
       1,
       {{0, 0}},
       {{'C', S::RC1, 1, 3}, {'C', S::RC1, 2, 3}, {'C', S::RC1, 3, 3}, {'E', S::RH2, 2, 2}},
       {{1, 3, 1, 4}, {2, 3, 0}, {3, 3, 1, 4}}},
      {"half-height spike over another shape", 1, 1, {{0, 0}}, {{'C', S::TP4, 2, 3}, {'E', S::RH2, 2, 2}}, {{2, 3, 0}}},
      {"half-height spike in a bottom row acts on the room below",
       1,
       2,
       {{0, 0}, {0, 1}},
       {{'C', S::TR1, 3, 0, 0, 1}, {'C', S::TR1, 5, 0, 0, 1}, {'E', S::RH2, 3, 6, 0, 0}},
       {{3, 0, 0, 0, 0, 1}, {5, 0, S::TR1, 1, 0, 1}}},
      {"upper-half spike under ground changes nothing",
       1,
       1,
       {{0, 0}},
       {{'C', S::RC1, 2, 2}, {'E', S::RH1, 2, 3}},
       {{2, 2, 1, 4}}},
      {"side spikes change nothing",
       1,
       1,
       {{0, 0}},
       {{'C', S::RC1, 2, 3}, {'E', S::RV1, 2, 2}, {'C', S::RC1, 5, 3}, {'E', S::RV2, 5, 2}},
       {{2, 3, 1, 4}, {5, 3, 1, 4}}},
  };
  return table;
}

// Joins the game world fixture with the case parameter, so build and check can use the fixture's
// map and materials directly.
class GrassRule : public GameWorld, public ::testing::WithParamInterface<Case> {
 protected:
  // Makes a new map on each call, so the second build does not see tiles of the first. The tiles
  // are copied because the case belongs to the shared table and must not be reversed in place.
  void build(const Case& c, bool reversed) {
    makeMap(c.mapCols, c.mapRows, c.rooms);
    std::vector<Place> tiles = c.tiles;
    if (reversed) std::reverse(tiles.begin(), tiles.end());
    for (const Place& p : tiles) make(p);
  }
  // Walks the stack of every cell in the map, passing over room slots that are null, and counts
  // tiles by material. Two grass tiles in one cell count as two.
  std::size_t grassCount() const {
    std::size_t n = 0;
    for (auto& column : core->map->rooms)
      for (tavik::TK_Room* r : column)
        if (r)
          for (auto& cells : r->tiles)
            for (auto& stack : cells)
              n += static_cast<std::size_t>(
                  std::count_if(stack.begin(), stack.end(), [&](tavik::TK_Tile* t) { return t->material == grass; }));
    return n;
  }
  // A failed ASSERT leaves this method but not the test, so the remaining cells and the total are
  // skipped for this order while the other order is still built and checked.
  void check(const Case& c, const char* order) {
    std::size_t grassy = 0;
    for (const Grass& e : c.expected) {
      SCOPED_TRACE(std::string(order) + " cell " + std::to_string(e.col) + "," + std::to_string(e.row));
      tavik::TK_Tile* tile = groundAt(e.col, e.row, e.roomCol, e.roomRow);
      ASSERT_NE(tile, nullptr);
      // The cast gives null both for a missing view and for a view of another type, so the next
      // line covers the two together.
      auto* view = dynamic_cast<script::BmdGroundView*>(tile->view);
      ASSERT_NE(view, nullptr);
      tavik::TK_Tile* g = grassAt(e.col, e.row, e.roomCol, e.roomRow);
      // The view's link is checked as well as the cell, because a ground view could go on pointing
      // at grass that has left the map.
      if (e.shape == 0) {
        EXPECT_EQ(g, nullptr) << "grass " << (g ? g->shapeIndex : 0) << " variant " << (g ? g->tileIndex : 0);
        EXPECT_EQ(view->grassTile, nullptr);
        continue;
      }
      ++grassy;
      ASSERT_NE(g, nullptr);
      EXPECT_EQ(g->shapeIndex, e.shape);
      EXPECT_EQ(g->tileIndex, e.variant);
      EXPECT_EQ(view->grassTile, g);
      // Grass is decoration: its tile must not have a physics body.
      EXPECT_FALSE(g->hasBody);
    }
    // Catches grass outside the listed cells and doubled grass within them, which the lookups
    // above would miss. It holds as long as a case lists all its grassy cells.
    EXPECT_EQ(grassCount(), grassy) << order;
  }
};

// The second build replaces the map of the first, so each order must be checked before the next is
// built.
TEST_P(GrassRule, GivesEachGroundTileTheGrassOfItsNeighboursWhateverTheOrderOfMaking) {
  const Case& c = GetParam();
  build(c, false);
  check(c, "in order");
  build(c, true);
  check(c, "reversed");
}

// GoogleTest accepts only letters, digits and underscores in a test name, so "slope up" becomes
// slope_up. Case names must still differ after this replacement, or registration fails.
INSTANTIATE_TEST_SUITE_P(Cases, GrassRule, ::testing::ValuesIn(cases()), [](const auto& info) {
  std::string n = info.param.name;
  // The cast matters because isalnum is undefined for negative values, which a plain char can
  // hold.
  std::replace_if(
      n.begin(), n.end(), [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); }, '_');
  return n;
});

using GroundMaterialTest = GameWorld;

// The spike stands one row above the middle of three squares. It turns the square below into
// ADV_RC, and removing it must restore both that shape and the grass of the run.
TEST_F(GroundMaterialTest, SpikeOverGroundIsAGrasslessSquareUntilItIsRemoved) {
  makeMap(1, 1, {{0, 0}});
  for (std::uint32_t c : {1u, 2u, 3u}) make({'C', S::RC1, c, 3});
  tavik::TK_Tile* spike = make({'E', S::RH2, 2, 2});
  EXPECT_EQ(groundAt(2, 3)->shapeIndex, S::ADV_RC);
  EXPECT_EQ(grassAt(2, 3), nullptr);
  spikes->removeTile(spike);
  EXPECT_EQ(spikes->getTileAt(room(), 2, 2), nullptr);
  EXPECT_EQ(groundAt(2, 3)->shapeIndex, S::RC1);
  std::vector<std::uint32_t> variants;
  for (std::uint32_t c : {1u, 2u, 3u}) variants.push_back(grassAt(c, 3)->tileIndex);
  // Left end, middle in even column 2, right end: the same variants as if the spike had not been
  // there.
  EXPECT_EQ(variants, (std::vector<std::uint32_t>{0, 2, 1}));

  // Another shape under the spike also becomes the square, and RC1 once the spike goes.
  makeMap(1, 1, {{0, 0}});
  make({'C', S::TP4, 4, 3});
  spike = make({'E', S::RH2, 4, 2});
  EXPECT_EQ(groundAt(4, 3)->shapeIndex, S::ADV_RC);
  spikes->removeTile(spike);
  EXPECT_EQ(groundAt(4, 3)->shapeIndex, S::RC1);
  EXPECT_EQ(grassAt(4, 3)->tileIndex, 4u);
}

// Row 6 is the bottom row of a room, and this map has no room below. The square in row 0 of the
// same column shows that the spike does not wrap round to the top of its own room.
TEST_F(GroundMaterialTest, SpikeAtTheBottomOfTheMapActsOnNothing) {
  makeMap(1, 1, {{0, 0}});
  make({'C', S::RC1, 3, 0});
  EXPECT_NO_THROW(make({'E', S::RH2, 3, 6}));
  EXPECT_EQ(groundAt(3, 0)->shapeIndex, S::RC1);
}

// Here the order of making decides the outcome, so this cannot be a row of the table, whose cases
// must hold both ways round.
TEST_F(GroundMaterialTest, UpperHalfSpikeListedBeforeTheGroundOfItsCellMakesTheSquare) {
  makeMap(1, 1, {{0, 0}});
  make({'E', S::RH1, 2, 3});
  make({'C', S::RC1, 2, 3});
  EXPECT_EQ(groundAt(2, 3)->shapeIndex, S::ADV_RC);
  EXPECT_EQ(grassAt(2, 3), nullptr);

  // The same pair in the opposite order: the ground is already there when the spike arrives, so it
  // stays RC1 and keeps the grass of a lone square.
  make({'C', S::RC1, 5, 3});
  make({'E', S::RH1, 5, 3});
  EXPECT_EQ(groundAt(5, 3)->shapeIndex, S::RC1);
  ASSERT_NE(grassAt(5, 3), nullptr);
  EXPECT_EQ(grassAt(5, 3)->tileIndex, 4u);
}

// The rows with variant 0 at columns 0 and 3 get different pictures, so a square's variant does
// not choose its picture. ADV_RC has a fixed one, and for TP3 variant 0 leads to the name ending
// in 1.
TEST_F(GroundMaterialTest, SquaresArePicturedByTheirCellAndOtherShapesByTheirVariant) {
  makeMap(1, 1, {{0, 0}});
  struct Row {
    std::uint32_t shape, col, row, variant;
    const char* picture;
  } rows[] = {{S::RC1, 0, 3, 0, "Ground_RC1_1"}, {S::RC1, 1, 3, 2, "Ground_RC1_2"},
              {S::RC1, 3, 4, 0, "Ground_RC1_2"}, {S::ADV_RC, 5, 3, 0, "Ground_RC1_3"},
              {S::TP3, 7, 3, 0, "Ground_TP3_1"}, {S::TR4, 8, 3, 1, nullptr}};
  for (const Row& r : rows) {
    // The two zeros are the room position; the variant comes last.
    tavik::TK_Tile* tile = make({'C', r.shape, r.col, r.row, 0, 0, r.variant});
    const std::string* name = ground->getTileName(*tile);
    // A null picture in the table means that no name may be found for the tile at all.
    if (!r.picture) {
      EXPECT_EQ(name, nullptr);
    } else {
      ASSERT_NE(name, nullptr);
      EXPECT_EQ(*name, r.picture);
    }
  }
}

// Remaking a tile swaps it for a new one in the same cell, so the tests go on with the returned
// pointer and not with the old one.
TEST_F(GroundMaterialTest, RemakingATileGivesTheSameGrassAndTheGroundViewComesBackToItsPool) {
  makeMap(1, 1, {{0, 0}});
  for (std::uint32_t c : {2u, 3u, 4u}) make({'C', S::RC1, c, 3});
  tavik::TK_Tile* middle = groundAt(3, 3);
  const std::uint32_t before = grassAt(3, 3)->tileIndex;
  // Taken after the tiles are made and just before the remake, so that the comparison covers this
  // one exchange of views.
  const std::size_t pooled = script::BmdGroundView::poolLength();
  tavik::TK_Tile* remade = ground->updateTile(middle, S::RC1, 0);
  EXPECT_EQ(script::BmdGroundView::poolLength(), pooled);  // one back, one out again
  EXPECT_EQ(groundAt(3, 3), remade);
  ASSERT_NE(grassAt(3, 3), nullptr);
  EXPECT_EQ(grassAt(3, 3)->tileIndex, before);
  EXPECT_EQ(dynamic_cast<script::BmdGroundView*>(remade->view)->grassTile, grassAt(3, 3));

  // Remade as the square, the tile drops the grass it kept.
  remade = ground->updateTile(remade, S::ADV_RC, 0);
  // ADV_RC has no grass and also breaks the run, so the squares on both sides turn from ends, 0
  // and 1, into lone squares with variant 4.
  EXPECT_EQ(grassAt(3, 3), nullptr);
  EXPECT_EQ(grassAt(2, 3)->tileIndex, 4u);
  EXPECT_EQ(grassAt(4, 3)->tileIndex, 4u);
}

// In play the grass of the removed tile stays, and its neighbour keeps variant 3 although it is
// now the right end. In editor mode the grass goes and the remaining square becomes a lone one.
TEST_F(GroundMaterialTest, RemovingATileKeepsTheGrassInPlayAndReworksItInEditorMode) {
  makeMap(1, 1, {{0, 0}});
  for (std::uint32_t c : {2u, 3u, 4u}) make({'C', S::RC1, c, 3});
  ground->removeTile(groundAt(4, 3));
  EXPECT_EQ(groundAt(4, 3), nullptr);
  ASSERT_NE(grassAt(4, 3), nullptr);  // the game leaves it standing
  EXPECT_EQ(grassAt(3, 3)->tileIndex, 3u);

  // The flag is on for this one removal, which shows that it is read when the tile is removed.
  ground->editorMode = true;
  ground->removeTile(groundAt(3, 3));
  ground->editorMode = false;
  EXPECT_EQ(grassAt(3, 3), nullptr);
  EXPECT_EQ(grassAt(2, 3)->tileIndex, 4u);
}

// Spikes have a callback type but no friction material of their own. Grass takes no part in
// physics.
TEST_F(GroundMaterialTest, GroundBodiesCarryTheGroundMaterialAndCallbackType) {
  makeMap(1, 1, {{0, 0}});
  make({'C', S::RC1, 2, 3});
  make({'E', S::RH2, 5, 3});
  EXPECT_EQ(ground->physicMaterial, script::Friction::GROUND());
  EXPECT_EQ(ground->physicCbType, script::CallbackTypes::GROUND);
  EXPECT_EQ(spikes->physicMaterial, nullptr);
  EXPECT_EQ(spikes->physicCbType, script::CallbackTypes::SPIKES);
  EXPECT_FALSE(grass->enablePhysic);
  EXPECT_TRUE(grass->hidden);
}

TEST_F(GroundMaterialTest, OnTheGpuPathGroundTilesGetGpuGroundViewsThatHoldTheirGrass) {
  // The GPU back end and its textures for this test only.
  struct GpuPath {
    // The members' initialisers run before this body, so NAMES is filled although it is declared
    // further down.
    GpuPath() {
      for (const char* name : NAMES)
        tavik::TK_GpuAssets::createTexture(name, std::make_shared<runtime::BitmapData>(70, 70, true, 0xFF336633u));
      tavik::TK_View::gpuMode = true;
    }
    // GPU mode and the texture table are static and outlive the test. Undoing them in the
    // destructor covers a failed ASSERT too, which returns early.
    ~GpuPath() {
      tavik::TK_View::gpuMode = false;
      for (const char* name : NAMES) tavik::TK_GpuAssets::textures().erase(name);
    }
    const char* NAMES[8] = {"Ground_RC1_1", "Ground_RC1_2", "Ground_RC1_3", "Grass_RC1_3",
                            "Grass_RC1_4",  "Grass_RC1_5",  "Grass_RC1_1",  "Grass_RC1_2"};
  };
  makeMap(1, 1, {{0, 0}});
  // The switch is on from here until the end of the test, so the two tiles below are made in GPU
  // mode.
  GpuPath gpu;
  make({'C', S::RC1, 2, 3});
  make({'C', S::RC1, 3, 3});
  tavik::TK_Tile* left = groundAt(2, 3);
  auto* view = dynamic_cast<script::GpuGroundView*>(left->view);
  ASSERT_NE(view, nullptr);
  // The two kinds of view exclude each other: the tile has the GPU one and no bitmap one.
  EXPECT_EQ(left->gpuView.get(), view);
  EXPECT_EQ(left->bmdView, nullptr);
  EXPECT_EQ(view->grassTile, grassAt(2, 3));
  EXPECT_EQ(grassAt(2, 3)->tileIndex, 0u);
  const std::size_t pooled = script::GpuGroundView::poolLength();
  // Clearing the map must give back the views of both tiles, hence two more in the pool. The last
  // check reads the view after that, which relies on the pool keeping the object alive.
  core->map->clear();
  EXPECT_EQ(script::GpuGroundView::poolLength(), pooled + 2);
  EXPECT_EQ(view->grassTile, nullptr);
}

}  // namespace
}  // namespace game_world
