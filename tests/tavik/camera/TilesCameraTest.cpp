/*
 * Checks which tiles, tile bodies and room backgrounds the camera shows as its view moves. Tests
 * open a level, set the view bounds and call tiles().update(), which turns the bounds into a range
 * of 70-unit cells and that into a range of rooms 10 cells wide. Tile views follow the cells,
 * while physics bodies follow whole rooms. An unforced update runs no pass while the range is
 * unchanged, so tests force one where they need it.
 */
#include "tavik/camera/CameraFixture.h"

namespace camera_test {
namespace {

void view(TK_Camera& camera, std::int32_t left, std::int32_t right, std::int32_t top = -18, std::int32_t bottom = 507) {
  camera.bounds->setValues(left, right, top, bottom);
}

// Splits a level-wide column into a room and a column inside it: 12 is column 2 of room 1, here on
// row 6. The room must exist and the stack must hold a tile, as neither is checked.
TK_Tile* floorTile(TK_Core& core, std::uint32_t globalCol) {
  return core.map->getRoom(globalCol / 10, 0)->stack(globalCol % 10, 6)->front();
}

TEST_F(CameraTest, TheCellRangeReachesOneCellBeforeAndTwoAfterTheView) {
  open();
  struct Case {
    std::int32_t left, right, firstCol, lastCol;
  };
  // The first column is left / 70 - 1, held at 0: 139 gives 1 - 1 = 0, 140 gives 2 - 1 = 1. The
  // last is right / 70 + 2: 769 gives 10 + 2 = 12, 770 gives 11 + 2 = 13.
  for (const Case& c : {Case{0, 700, 0, 12}, Case{139, 700, 0, 12}, Case{-5, 700, 0, 12}, Case{140, 700, 1, 12},
                        Case{0, 769, 0, 12}, Case{0, 770, 0, 13}}) {
    SCOPED_TRACE(std::to_string(c.left) + ".." + std::to_string(c.right));
    view(camera(), c.left, c.right);
    // Forced because neighbouring cases, such as 0..700 and 139..700, give the same range.
    tiles().update(true);
    EXPECT_EQ(tiles().cellRange().firstCol, c.firstCol);
    EXPECT_EQ(tiles().cellRange().lastCol, c.lastCol);
  }
  // The game's view at the origin: cells 0-12 and rows 0-9, rooms 0-1 and row 0 (the map has one).
  view(camera(), 0, 700);
  tiles().clear();  // forget the tiles of column 12 that the range up to 13 showed
  tiles().update(true);
  EXPECT_EQ(tiles().cellRange().firstRow, 0);
  // The default bottom of 507 gives 507 / 70 + 2 = 9.
  EXPECT_EQ(tiles().cellRange().lastRow, 9);
  EXPECT_EQ(tiles().roomRange().firstCol, 0);
  EXPECT_EQ(tiles().roomRange().lastCol, 1);
  EXPECT_EQ(tiles().roomRange().lastRow, 0);
  // The last column of the range is a margin whose tiles are not newly shown, so 11 appears and 12
  // does not.
  EXPECT_TRUE(floorTile(*core, 11)->isAdded);
  EXPECT_FALSE(floorTile(*core, 12)->isAdded);
  // Room 1 is loaded whole: its wall at column 15 has its body though its cells are not shown.
  TK_Tile* wall = core->map->getRoom(1, 0)->stack(5, 3)->front();
  EXPECT_FALSE(wall->isAdded);
  EXPECT_TRUE(wall->body->body->inSpace());
  EXPECT_FALSE(floorTile(*core, 20)->body->body->inSpace());
}

TEST_F(CameraTest, AnUnchangedRangeRunsNoPassAndAForcedPassRenumbersFromZero) {
  open();
  TK_Layer* ground = core->findLayer("Ground");
  TK_Layer* decor = core->findLayer("Decor");
  ASSERT_TRUE(ground->resort);  // the level's first pass
  // Even without a pass the call resets the resort flags the previous pass left set.
  EXPECT_FALSE(tiles().update(false));
  EXPECT_FALSE(ground->resort);
  EXPECT_FALSE(decor->resort);

  std::vector<TK_Tile*> shown;
  for (TK_Tile* t : allTiles())
    if (t->isAdded) {
      shown.push_back(t);
      // A mark the forced pass must overwrite; a tile it skipped would keep 99 and break the
      // sequence below.
      t->z = 99;
    }
  EXPECT_TRUE(tiles().update(true));
  EXPECT_TRUE(ground->resort);
  EXPECT_TRUE(decor->resort);
  EXPECT_TRUE(ground->tiles->empty());  // nothing newly shown
  std::vector<std::uint32_t> zs;
  for (TK_Tile* t : shown) zs.push_back(t->z);
  // The order of allTiles() need not be the numbering order, so sorting leaves one question: is
  // each number from 0 to n - 1 used exactly once?
  std::sort(zs.begin(), zs.end());
  for (std::uint32_t i = 0; i < zs.size(); ++i) EXPECT_EQ(zs[i], i);
  EXPECT_EQ(ground->zIndex, static_cast<std::int32_t>(shown.size()));
}

TEST_F(CameraTest, MovingOneCellShowsTheNewColumnBelowTheLastAndKeepsTheLastOnTheWayBack) {
  open();
  view(camera(), 140, 700);  // cells 1-12
  tiles().update(false);
  view(camera(), 140, 840);  // cells 1-14
  tiles().update(false);
  EXPECT_TRUE(floorTile(*core, 1)->isAdded);
  EXPECT_TRUE(floorTile(*core, 13)->isAdded);
  EXPECT_FALSE(floorTile(*core, 14)->isAdded);

  view(camera(), 210, 910);  // one cell right: cells 2-15
  tiles().update(false);
  // The new range starts at 210 / 70 - 1 = 2, which drops column 1. It ends at 910 / 70 + 2 = 15,
  // so column 14 is no longer the margin and gets its view.
  EXPECT_FALSE(floorTile(*core, 1)->isAdded);
  EXPECT_TRUE(floorTile(*core, 14)->isAdded);
  EXPECT_FALSE(floorTile(*core, 15)->isAdded);

  view(camera(), 140, 840);  // back: cells 1-14, column 14 is the last and keeps its view
  tiles().update(false);
  EXPECT_TRUE(floorTile(*core, 1)->isAdded);
  // The margin column adds no views but keeps those it has, so a view rocking across one cell
  // border does not drop and re-add this column.
  EXPECT_TRUE(floorTile(*core, 14)->isAdded);
  EXPECT_FALSE(floorTile(*core, 1)->bmdView->parent() == nullptr);
}

TEST_F(CameraTest, AStackIsNumberedBottomFirstAndAnInvertedLayerDrawsItsBottomTileOnTop) {
  open();
  camera().placeOnRoom(core->map->getRoom(1, 0));
  camera().update();
  const TK_Room::Stack& stack = *core->map->getRoom(1, 0)->stack(2, 5);
  ASSERT_EQ(stack.size(), 2u);  // the secret material's tile is hidden outside the editor
  TK_Tile* bottom = stack[0];
  TK_Tile* top = stack[1];
  ASSERT_TRUE(bottom->isAdded && top->isAdded);
  EXPECT_EQ(top->z, bottom->z + 1);
  auto& container = *core->findLayer("Ground")->bmdContainer;
  // A higher child index is drawn later and so on top: in this layer the z order and the drawing
  // order run opposite ways.
  EXPECT_GT(container.getChildIndex(bottom->bmdView.get()), container.getChildIndex(top->bmdView.get()));
}

TEST_F(CameraTest, RoomByRoomShowsTheCurrentRoomsBackgroundOnTheNextPassThatRuns) {
  open();
  TK_Room* pictured = core->map->getRoom(2, 0);
  ASSERT_TRUE(pictured->hasBackground);
  TK_Layer& backgrounds = *camera()._backgroundLayer;
  core->setCurrentRoom(pictured);
  tiles().update(false);  // the range is unchanged: no pass
  EXPECT_FALSE(pictured->isAdded);
  tiles().update(true);
  EXPECT_TRUE(pictured->isAdded);
  EXPECT_EQ(backgrounds.roomList->firstItem, pictured);
  EXPECT_TRUE(inView(pictured->view, &backgrounds));
  core->setCurrentRoom(core->map->getRoom(0, 0));  // no background: none is shown
  tiles().update(true);
  EXPECT_FALSE(pictured->isAdded);
  EXPECT_EQ(backgrounds.roomList->firstItem, nullptr);
  EXPECT_FALSE(inView(pictured->view, &backgrounds));
}

class FreeScrollCameraTest : public CameraTest {
 protected:
  // Set in the constructor, so the mode is in place before a test body calls open().
  FreeScrollCameraTest() { cameraMode = TK_CameraMode::FREE_SCROLL; }
};

TEST_F(FreeScrollCameraTest, EveryRoomWithABackgroundInTheRangeIsShown) {
  open();
  TK_Room* pictured = core->map->getRoom(2, 0);
  EXPECT_FALSE(pictured->isAdded);
  // Cells 1000 / 70 - 1 = 13 to 1700 / 70 + 2 = 26, which lie in rooms 1 and 2.
  view(camera(), 1000, 1700);
  tiles().update(false);
  EXPECT_TRUE(pictured->isAdded);
  EXPECT_TRUE(inView(pictured->view, camera()._backgroundLayer.get()));
  view(camera(), 0, 630);  // rooms 0-1
  tiles().update(false);
  EXPECT_FALSE(pictured->isAdded);
  EXPECT_FALSE(inView(pictured->view, camera()._backgroundLayer.get()));
}

TEST_F(CameraTest, InEditorModeThePhysicsSpaceIsNeverTouched) {
  // Must come before open(), which already runs the first pass.
  camera().editorMode = true;
  open();
  for (TK_Tile* t : allTiles())
    if (t->hasBody) {
      EXPECT_FALSE(t->body->body->inSpace());
      // Bodies are still listed for the rooms in range, 0 and 1; room 2 lies outside it.
      EXPECT_TRUE(t->body->inList || t->room->col == 2);
    }
  EXPECT_TRUE(floorTile(*core, 0)->isAdded);  // views stream as usual
}

TEST_F(CameraTest, AfterClearOnlyAForcedPassShowsTheRangeAgain) {
  open();
  tiles().clear();
  for (TK_Tile* t : allTiles()) EXPECT_FALSE(t->isAdded);
  // clear() hides the tiles but leaves the remembered range alone, so an unforced update sees no
  // change and shows nothing.
  tiles().update(false);
  for (TK_Tile* t : allTiles()) EXPECT_FALSE(t->isAdded);
  tiles().update(true);
  EXPECT_TRUE(floorTile(*core, 0)->isAdded);
}

TEST_F(CameraTest, TheNextLevelsFirstPassIsForcedWithoutBeingAskedFor) {
  open();
  core->closeLevel();
  game->openDocument(readLevel("three_rooms.xml"), "again");  // the same range as before
  EXPECT_TRUE(floorTile(*core, 0)->isAdded);
  EXPECT_TRUE(floorTile(*core, 0)->body->body->inSpace());
}

}  // namespace
}  // namespace camera_test
