/*
 * Checks that the builder closes off level rooms where a tile on their border faces an empty slot
 * of the map. Each case lays out rooms and tiles, creates the map's physics, runs rebuildMap() and
 * then walks through the whole grid, comparing it with the wall tiles listed for the case. Because
 * the total is counted as well as each listed cell, a wall tile too many is noticed too. Two
 * further tests cover the disabled flag, the grass beside a wall and the physics bodies of wall
 * tiles.
 */
#include <algorithm>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "script/GameWorldFixture.h"
#include "script/gameplay/WallBuilder.h"
#include "tavik/platform/constatns/TK_TileShape.h"
#include "tavik/platform/map/TK_RoomSettings.h"
#include "tavik/platform/map/TK_TileBody.h"

namespace game_world {
namespace {

using S = tavik::TK_TileShape;

// A wall tile expected at a cell of the wall room in slot (roomCol, roomRow), `count` of them.
struct Wall {
  // A room here has columns 0 to 9 and rows 0 to 6, and a wall tile lies on the cell just across
  // the border: a tile at (3, 6) gets its wall at (3, 0) of the room below, and one at (0, 2) gets
  // it at (9, 2) of the room to the left.
  std::uint32_t roomCol, roomRow, col, row;
  // Two when two level rooms meet at the same corner cell, since each room's border tile adds its
  // own.
  std::uint32_t count = 1;
};

struct Case {
  const char* name;
  std::uint32_t mapCols, mapRows;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> rooms;  // the level's rooms
  std::vector<Place> tiles;
  std::vector<Wall> walls;  // every wall tile the builder must make
};

// GoogleTest finds this by argument lookup and shows the case's name in messages instead of the
// raw bytes of the struct.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

const std::vector<Case>& cases() {
  // In the corner case, (9, 6) of room (0, 0) faces both (0, 6) of slot (1, 0) and (9, 0) of slot
  // (0, 1). The tile at (0, 0) of room (1, 1) faces the same two cells, so each gets two tiles. In
  // the last case slot (2, 0) stays empty: the wall room made in slot (1, 0) does not get walls of
  // its own.
  static const std::vector<Case> table = {
      {"under a room's bottom row",
       1,
       2,
       {{0, 0}},
       {{'C', S::RC1, 3, 6}, {'C', S::RC1, 4, 6}, {'C', S::RC1, 5, 6}, {'C', S::RC1, 7, 3}},
       {{0, 1, 3, 0}, {0, 1, 4, 0}, {0, 1, 5, 0}}},
      {"over a room's top row",
       1,
       2,
       {{0, 1}},
       {{'C', S::RC1, 0, 0, 0, 1}, {'E', S::RH2, 9, 0, 0, 1}},
       {{0, 0, 0, 6}, {0, 0, 9, 6}}},
      {"left and right of a room",
       3,
       1,
       {{1, 0}},
       {{'C', S::RC1, 0, 2, 1, 0}, {'C', S::RC1, 9, 5, 1, 0}},
       {{0, 0, 9, 2}, {2, 0, 0, 5}}},
      {"a corner cell facing two rooms gets two tiles",
       2,
       2,
       {{0, 0}, {1, 1}},
       {{'C', S::RC1, 9, 6, 0, 0}, {'C', S::RC1, 0, 0, 1, 1}},
       {{1, 0, 0, 6, 2}, {0, 1, 9, 0, 2}}},
      {"a background tile is enough",
       1,
       2,
       {{0, 0}},
       {{'D', S::RC1, 2, 6}, {'F', S::RV1, 8, 6}},
       {{0, 1, 2, 0}, {0, 1, 8, 0}}},
      {"no slot outside the grid", 1, 1, {{0, 0}}, {{'C', S::RC1, 9, 3}, {'C', S::RC1, 0, 0}, {'C', S::RC1, 4, 6}}, {}},
      {"empty border cells leave the slot empty", 2, 1, {{0, 0}}, {{'C', S::RC1, 8, 3}}, {}},
      {"wall rooms are no neighbours", 3, 1, {{0, 0}}, {{'C', S::RC1, 9, 3}}, {{1, 0, 0, 3}}},
  };
  return table;
}

class WallRooms : public GameWorld, public ::testing::WithParamInterface<Case> {};

TEST_P(WallRooms, CloseTheEdgesOfTheLevelRoomsFacingEmptySlots) {
  const Case& c = GetParam();
  makeMap(c.mapCols, c.mapRows, c.rooms);
  for (const Place& p : c.tiles) make(p);
  // The level rooms already have their physics when the builder runs, so the bodies of the wall
  // tiles must come from rebuildMap() itself.
  core->map->createMapPhysic();
  script::WallBuilder(*core).rebuildMap();

  // Several walls can lie in one slot; the set keeps each slot once.
  std::set<std::pair<std::uint32_t, std::uint32_t>> wallSlots;
  for (const Wall& w : c.walls) wallSlots.insert({w.roomCol, w.roomRow});
  std::size_t expectedTiles = 0;
  for (const Wall& w : c.walls) expectedTiles += w.count;

  std::size_t wallTiles = 0;
  for (std::uint32_t col = 0; col < c.mapCols; ++col)
    for (std::uint32_t row = 0; row < c.mapRows; ++row) {
      tavik::TK_Room* r = room(col, row);
      const bool level = std::count(c.rooms.begin(), c.rooms.end(), std::pair{col, row}) > 0;
      const bool wall = wallSlots.count({col, row}) > 0;
      SCOPED_TRACE("slot " + std::to_string(col) + "," + std::to_string(row));
      // A slot that is neither a level room nor expected to hold walls must have no room at all,
      // not just an empty one.
      if (!level && !wall) {
        EXPECT_EQ(r, nullptr);
        continue;
      }
      ASSERT_NE(r, nullptr);
      // Level rooms must stay enabled and wall rooms must be disabled; one comparison covers both,
      // as no case lists a slot as both.
      EXPECT_EQ(r->settings->disabled, wall);
      if (!wall) continue;
      EXPECT_TRUE(r->created);
      for (std::uint32_t x = 0; x < r->cols(); ++x)
        for (std::uint32_t y = 0; y < r->rows(); ++y)
          if (!r->stack(x, y)->empty()) {
            bool body = false;
            for (tavik::TK_Tile* t : *r->stack(x, y)) {
              ++wallTiles;
              EXPECT_EQ(t->material, core->getMaterial(0));
              EXPECT_EQ(t->shapeIndex, S::ADV_RC);
              // The picture follows from the cell alone, so tiles stacked in one cell look alike:
              // (9, 2) gives 11 % 3 = 2 and (3, 0) gives 0.
              EXPECT_EQ(t->tileIndex, (x + y) % 3);
              body = body || t->hasBody;
            }
            EXPECT_TRUE(body) << "cell " << x << "," << y;  // the composer covers one tile of a cell
          }
    }
  // Together with the sizes checked below, this rules out tiles on cells that the case does not
  // list.
  EXPECT_EQ(wallTiles, expectedTiles);
  for (const Wall& w : c.walls) {
    tavik::TK_Room* r = room(w.roomCol, w.roomRow);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->stack(w.col, w.row)->size(), w.count) << w.col << "," << w.row;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, WallRooms, ::testing::ValuesIn(cases()), [](const auto& info) {
  std::string n = info.param.name;
  // GoogleTest accepts only letters, digits and underscores in these names, so "under a room's
  // bottom row" becomes under_a_room_s_bottom_row. The cast is needed because isalnum is undefined
  // for negative char values.
  std::replace_if(
      n.begin(), n.end(), [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); }, '_');
  return n;
});

using WallBuilderTest = GameWorld;

TEST_F(WallBuilderTest, LevelRoomsKeepTheirDisabledFlagAndAWallRoomRunsItsRowOfGrassToAnEnd) {
  makeMap(2, 1, {{0, 0}});
  // Set by hand before the build, to show that the builder marks only its own rooms and does not
  // clear the flag of a level room.
  room(0, 0)->settings->disabled = true;
  make({'C', S::RC1, 8, 3});
  make({'C', S::RC1, 9, 3});
  // Noted before the build so that the same index afterwards shows that the new square at (0, 3)
  // next door left the grass as it was.
  EXPECT_EQ(grassAt(9, 3)->tileIndex, 1u);
  core->map->createMapPhysic();
  script::WallBuilder(*core).rebuildMap();
  EXPECT_TRUE(room(0, 0)->settings->disabled);
  ASSERT_NE(room(1, 0), nullptr);
  EXPECT_EQ(room(1, 0)->stack(0, 3)->size(), 1u);
  EXPECT_EQ(grassAt(9, 3)->tileIndex, 1u);  // the wall square never carries grass on
  EXPECT_EQ(grassAt(0, 3, 1, 0), nullptr);
}

TEST_F(WallBuilderTest, BuildsWallPhysicsEvenWhenTheRoomWasBuiltBefore) {
  makeMap(1, 2, {{0, 0}});
  make({'C', S::RC1, 4, 6});
  core->map->createMapPhysic();
  script::WallBuilder builder(*core);
  builder.rebuildMap();
  // The tile at (4, 6) sits on the bottom row, so its wall is at (4, 0) of the room below.
  tavik::TK_Tile* wall = room(0, 1)->stack(4, 0)->front();
  ASSERT_TRUE(wall->hasBody);
  ASSERT_NE(wall->body, nullptr);
  // The flag and the wrapper alone would not prove it; the wrapper must also hold an actual
  // physics body.
  EXPECT_TRUE(wall->body->body != nullptr);
}

}  // namespace
}  // namespace game_world
