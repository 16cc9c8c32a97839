/*
 * Checks how the camera view picks its background, orders the children of layer containers and
 * offsets layers against the camera. Most tests set a layer's tile list, z values and resort flag
 * by hand and call redrawLayers directly, so the result does not depend on what a full camera
 * update would stream in. The flag passed to redrawLayers decides whether static layers take part.
 */
#include <cmath>

#include "tavik/camera/CameraFixture.h"

namespace camera_test {
namespace {

class CameraViewTest : public CameraTest {
 protected:
  TK_CameraView& view() { return *camera().view; }
};

TEST_F(CameraViewTest, TheCommonBackgroundIsNoneADynamicBackgroundOrAPicture) {
  for (const char* none : {"", "None"}) {
    view().setCommonBackgroundName(none);
    EXPECT_EQ(view().commonBackgroundName(), "None");
    EXPECT_EQ(view().commonBackground(), nullptr);
    EXPECT_FALSE(view().hasDynamicBackground);
  }
  // A non-zero offset gives the background something to cancel: -18 + 18 = 0.
  view().setPosition(0, -18);
  view().setCommonBackgroundName("TestBackground");
  ASSERT_NE(view().commonBackground(), nullptr);
  EXPECT_TRUE(view().hasDynamicBackground);
  EXPECT_EQ(view().getViewAt(0), view().commonBackground());
  EXPECT_EQ(view().commonBackground()->x(), 0);
  EXPECT_EQ(view().commonBackground()->y(), 18);  // at its parent's origin
  view().setCommonBackgroundName("Background_1");
  EXPECT_FALSE(view().hasDynamicBackground);
  EXPECT_EQ(view().getViewAt(0), view().commonBackground());
}

TEST_F(CameraViewTest, ObjectLayersSortByPriorityAndTileLayersByTheirNewTilesZ) {
  open();
  TK_Layer* layer = core->findLayer("Dynamic_Back");
  std::vector<TK_GameObject*> made;
  // Created out of priority order, so creation order alone cannot pass: 4, 0, 3 must end at child
  // indexes 2, 0, 1. Only the rank counts, not the gaps.
  for (std::uint32_t priority : {4u, 0u, 3u}) {
    auto* box = TK_GameObject::createObject<TestBox>();
    box->sortingPriority = priority;
    runtime::Point at{100.0 + 100 * made.size(), 100};
    core->createObject(box, layer, &at);
    made.push_back(box);
  }
  camera().update();
  ASSERT_TRUE(made[0]->isAdded());
  auto& objects = *layer->bmdContainer;
  EXPECT_EQ(objects.getChildIndex(made[0]->bmdView.get()), 2);
  EXPECT_EQ(objects.getChildIndex(made[1]->bmdView.get()), 0);
  EXPECT_EQ(objects.getChildIndex(made[2]->bmdView.get()), 1);
  EXPECT_FALSE(layer->resort);

  // The inverted ground layer: z 0 goes to the top, z n-1 to the bottom, z n stays.
  TK_Layer* ground = core->findLayer("Ground");
  auto& tilesContainer = *ground->bmdContainer;
  // The checks below fit index n - 1 - z: z 0 gives n - 1 and z n - 1 gives 0, while z n would
  // give -1, outside the container.
  const std::uint32_t n = static_cast<std::uint32_t>(tilesContainer.numChildren());
  ASSERT_GE(n, 3u);
  std::vector<TK_Tile*> shown;
  for (TK_Tile* t : allTiles())
    if (t->isAdded && t->material->layer == ground) shown.push_back(t);
  // Only listed tiles are placed. Moving the second to index 0 leaves the first at n - 1.
  ground->tiles->assign({shown[0], shown[1]});
  shown[0]->z = 0;
  shown[1]->z = n - 1;
  ground->resort = true;
  view().redrawLayers(camera().layers(), true);
  EXPECT_EQ(tilesContainer.getChildIndex(shown[0]->bmdView.get()), static_cast<int>(n - 1));
  EXPECT_EQ(tilesContainer.getChildIndex(shown[1]->bmdView.get()), 0);
  ground->tiles->assign({shown[2]});
  shown[2]->z = n;
  // Read after the first redraw, which has already shifted children.
  const int before = tilesContainer.getChildIndex(shown[2]->bmdView.get());
  view().redrawLayers(camera().layers(), true);
  EXPECT_EQ(tilesContainer.getChildIndex(shown[2]->bmdView.get()), before);
  EXPECT_TRUE(ground->resort);  // the tiles camera clears it
}

TEST_F(CameraViewTest, ATileReleasedSinceThePassIsLeftOutOfTheSort) {
  open();
  TK_Layer* ground = core->findLayer("Ground");
  ASSERT_FALSE(ground->tiles->empty());
  TK_Tile* gone = ground->tiles->front();
  // Copied before the removal, so the list put back below still names the released tile.
  std::vector<TK_Tile*> newly = *ground->tiles;
  core->ground->removeTile(gone);  // the view is released; the pooled tile waits for reuse
  // The pool hands back the same address, so comparing pointers cannot reveal that the entry is
  // stale; the new view has no parent yet, and sorting must not give it one.
  TK_Tile* reused = core->ground->createTile(core->map->getRoom(0, 0), 5, 2, TK_TileShape::RC1, 0);
  ASSERT_EQ(reused, gone);  // the same tile object, not shown yet
  *ground->tiles = newly;
  ground->resort = true;
  view().redrawLayers(camera().layers(), true);
  EXPECT_EQ(reused->bmdView->parent(), nullptr);
}

TEST_F(CameraViewTest, StaticLayersMoveOnlyOnRedrawsOfStaticLayersAndNothingMovesAfterClear) {
  open();
  TK_Layer* ground = core->findLayer("Ground");
  TK_Layer* front = core->findLayer("Dynamic_Front");
  // Layers move opposite to the camera, so 140 and 20 become -140 and -20.
  view().setCameraX(140);
  view().setCameraY(20);
  view().redrawLayers(camera().layers(), false);
  EXPECT_EQ(front->x(), -140);
  EXPECT_EQ(front->y(), -20);
  // The ground layer is static and waits for the redraw with true.
  EXPECT_EQ(ground->x(), 0);
  view().redrawLayers(camera().layers(), true);
  EXPECT_EQ(ground->x(), -140);

  core->closeLevel();
  // NaN compares unequal even to itself, so isnan is needed here instead of an equality check.
  EXPECT_TRUE(std::isnan(view().cameraX()));
  EXPECT_TRUE(std::isnan(view().cameraY()));
  EXPECT_EQ(view().commonBackground(), nullptr);
  view().redrawLayers(camera().layers(), true);
  EXPECT_EQ(front->x(), -140);  // a NaN position is no position
}

}  // namespace
}  // namespace camera_test
