/*
 * Checks how the object grid sizes itself from a map, files objects into cells, and lists or
 * destroys them again. The fixture makes markers with hand-set bounds and reads the cell lists
 * directly to see where an object landed. Bounds decide the cells an object is filed in, while its
 * position decides which room it counts in and whether an area removal takes it, so the tests set
 * the two independently.
 */
#include "tavik/WorldFixture.h"
#include "tavik/platform/data/TK_Bounds.h"
#include "tavik/platform/data/TK_ObjectsGrid.h"
#include "tavik/platform/map/TK_Map.h"
#include "tavik/platform/map/TK_Room.h"

namespace world_test {
namespace {

class ObjectsGridTest : public WorldTest {
 protected:
  // A grid of cols x rows rooms of 700 x 490 px, one cell per room.
  TK_ObjectsGrid& grid(std::uint32_t cols, std::uint32_t rows) {
    // The map gets its size first, because init() takes the number of columns and rows from it.
    core->map->create(cols, rows);
    core->objectsGrid->init(*core->map);
    return *core->objectsGrid;
  }
  // A marker at (x, y) whose bounds are given edge by edge.
  TestMarker* marker(double x, double y, std::int32_t left, std::int32_t right, std::int32_t top, std::int32_t bottom) {
    auto* o = TK_GameObject::createObject<TestMarker>();
    o->setLayer(core->findLayer("Dynamic_Back"));
    o->setPosition(x, y);
    // The edges are map coordinates, not offsets from (x, y), so a marker can stand at x = -800
    // and still be filed in the first cell.
    o->bounds->setValues(left, right, top, bottom);
    objects.push_back(o);
    return o;
  }
  std::vector<std::pair<std::uint32_t, std::uint32_t>> cellsOf(const TK_ObjectsGrid& g, const TK_GameObject* o) {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> out;
    // Columns run outermost, so expected cells are written column by column. The cells must exist,
    // so this cannot run after clear().
    for (std::uint32_t c = 0; c < g.cols; ++c)
      for (std::uint32_t r = 0; r < g.rows; ++r)
        for (TK_ObjectPointer* p = g.cell(c, r)->firstItem; p; p = p->next)
          if (p->object == o) out.emplace_back(c, r);
    return out;
  }
  void TearDown() override {
    for (TK_GameObject* o : objects) o->destructor();
    WorldTest::TearDown();
  }
  std::vector<TK_GameObject*> objects;
  using Cells = std::vector<std::pair<std::uint32_t, std::uint32_t>>;
};

TEST_F(ObjectsGridTest, TheGridCoversTheMapWithAPartialLastCell) {
  EXPECT_EQ(grid(3, 2).cols, 3u);
  EXPECT_EQ(core->objectsGrid->rows, 2u);
  TK_MapOptions narrow = *core->mapOptions;
  narrow.roomWidth = 350;
  TK_Map seven(narrow);
  // Seven rooms of 350 px make 2450 px, and 2450 / 700 = 3.5 cells.
  seven.create(7, 1);
  TK_ObjectsGrid g(narrow);
  g.init(seven);
  EXPECT_EQ(g.cols, 4u);  // the ceiling of 3.5
  seven.create(0, 0);
  g.init(seven);
  EXPECT_EQ(g.cols, 0u);
  EXPECT_TRUE(g.getAllObjects().empty());
}

TEST_F(ObjectsGridTest, ObjectsAreFiledInEveryCellTheirBoundsTouch) {
  TK_ObjectsGrid& g = grid(3, 2);
  struct Case {
    std::int32_t left, right, top, bottom;
    Cells cells;
  } cases[] = {
      {-5, 30, -5, 10, {{0, 0}}},
      {10, 700, 10, 20, {{0, 0}, {1, 0}}},  // a right edge on the border reaches the next cell
      {650, 750, 480, 500, {{0, 0}, {0, 1}, {1, 0}, {1, 1}}},
      {2200, 2300, 0, 10, {}},  // right of the grid
  };
  // The third case runs from 650 / 700 = 0 to 750 / 700 = 1 across and from 480 / 490 = 0 to 500 /
  // 490 = 1 down, hence four cells.
  for (const Case& c : cases) {
    TestMarker* o = marker(0, 0, c.left, c.right, c.top, c.bottom);
    g.setObject(o);
    EXPECT_EQ(cellsOf(g, o), c.cells) << c.left << ".." << c.right;
    EXPECT_EQ(o->pointers.size(), c.cells.size());
  }
}

TEST_F(ObjectsGridTest, DestroyingByAreaTestsThePositionOnlyAndDestroysEachObjectOnce) {
  TK_ObjectsGrid& g = grid(3, 2);
  TestMarker* onEdge = marker(700, 100, 690, 710, 90, 110);
  TestMarker* wide = marker(650, 480, 600, 800, 400, 600);  // in four cells
  TestMarker* outside = marker(1500, 100, 1300, 1500, 90, 110);  // bounds overlap, position not
  for (auto* o : {onEdge, wide, outside}) g.setObject(o);
  int destroyed = 0;
  wide->onDestroy->add(runtime::Delegate<void(TK_GameObject*)>::closure([&](TK_GameObject*) { ++destroyed; }));
  TK_Bounds* area = TK_Bounds::create();
  area->setValues(-100, 1400, -100, 3000);
  g.removeObjectsFromBounds(area);
  // The call takes over the area and returns it to its pool, so the caller must not use it
  // afterwards.
  EXPECT_TRUE(area->isPooled());
  EXPECT_TRUE(onEdge->isDestroyed());
  EXPECT_TRUE(wide->isDestroyed());
  EXPECT_EQ(destroyed, 1);
  EXPECT_FALSE(outside->isDestroyed());
  EXPECT_EQ(g.getAllObjects(), std::vector<TK_GameObject*>{outside});
}

TEST_F(ObjectsGridTest, ListingGivesEachObjectOnceAndRoomsGoByPosition) {
  TK_ObjectsGrid& g = grid(3, 2);
  TestMarker* wide = marker(650, 480, 600, 800, 400, 600);
  TestMarker* left = marker(-100, 10, -120, -80, 0, 20);
  TestMarker* far = marker(-800, 10, 0, 10, 0, 20);
  for (auto* o : {wide, left, far}) g.setObject(o);
  // The order is the reverse of filing: the last object set comes first.
  EXPECT_EQ(g.getAllObjects(), (std::vector<TK_GameObject*>{far, left, wide}));
  EXPECT_EQ(g.getObjectsFromRoom(nullptr), nullptr);
  TK_Room* room = core->map->addRoom(0, 0);
  // Position -100 still counts as room (0, 0) but -800 does not, although far is filed in that
  // room's cell.
  EXPECT_EQ(*g.getObjectsFromRoom(room), (std::vector<TK_GameObject*>{left, wide}));

  int destroyed = 0;
  wide->onDestroy->add(runtime::Delegate<void(TK_GameObject*)>::closure([&](TK_GameObject*) { ++destroyed; }));
  g.clear();
  EXPECT_EQ(destroyed, 1);
  EXPECT_TRUE(g.getAllObjects().empty());
  // clear() drops the cells but keeps the column count.
  EXPECT_EQ(g.cell(0, 0), nullptr);
  EXPECT_EQ(g.cols, 3u);
}

}  // namespace
}  // namespace world_test
