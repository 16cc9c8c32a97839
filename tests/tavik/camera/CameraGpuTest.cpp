#include "runtime/BitmapData.h"
#include "runtime/gpu/GpuDisplayObjectContainer.h"
#include "tavik/camera/CameraFixture.h"
#include "tavik/platform/display/objects/TK_GpuContainer.h"
#include "tavik/platform/textures/TK_GpuAssets.h"

namespace camera_test {
namespace {

// The world of the camera tests on the GPU path: the tiles camera puts the tile views into the
// layers' GPU containers and the camera view sorts those.
class CameraGpuTest : public CameraTest {
 protected:
  void SetUp() override {
    TK_View::gpuMode = true;
    static bool pictures = false;
    if (!pictures) {
      pictures = true;
      for (const char* name : {"Ground_a", "Ground_b", "Ground_c", "Decor_a", "Grass_a", "Grass_b"})
        TK_GpuAssets::createTexture(name, std::make_shared<runtime::BitmapData>(70, 70, true, 0xFF804020u));
      TK_GpuAssets::createTexture("Texture_256", std::make_shared<runtime::BitmapData>(256, 128, true, 0xFF204080u));
    }
    CameraTest::SetUp();
  }
  void TearDown() override {
    CameraTest::TearDown();
    TK_View::gpuMode = false;
  }
};

// Tiles only: the test objects draw on the bitmap path.
const char* kFloors =
    "<map cols=\"3\" rows=\"1\"><room col=\"0\" row=\"0\" background=\"None\" selected=\"1\"><tiles>"
    "<row string=\"*\"/><row string=\"*\"/><row string=\"*\"/><row string=\"*\"/><row string=\"*\"/>"
    "<row string=\"*\"/><row string=\"Cba Cba Cba Cba Cba Cba Cba Cba Cba Cba\"/></tiles></room>"
    "<room col=\"1\" row=\"0\" background=\"None\"/>"
    "<room col=\"2\" row=\"0\" background=\"None\"><tiles><row string=\"Cba\"/></tiles></room></map>";

TEST_F(CameraGpuTest, TilesStreamIntoTheGpuContainersAndSortThere) {
  game->openDocument(kFloors, "floors");
  TK_Layer* ground = core->findLayer("Ground");
  TK_Tile* floor = core->map->getRoom(0, 0)->stack(3, 6)->front();
  ASSERT_TRUE(floor->isAdded);
  ASSERT_TRUE(floor->gpuView);
  EXPECT_EQ(floor->gpuView->parent(), ground->gpuContainer.get());
  EXPECT_EQ(floor->bmdView, nullptr);

  // The inverted ground layer's sort on the GPU container: z 0 on top.
  const int n = ground->gpuContainer->numChildren();
  ground->tiles->assign({floor});
  floor->z = 0;
  ground->resort = true;
  camera().view->redrawLayers(camera().layers(), true);
  EXPECT_EQ(ground->gpuContainer->getChildIndex(floor->gpuView.get()), n - 1);

  camera().moveTo(1400, 0);
  camera().update();
  EXPECT_FALSE(floor->isAdded);
  EXPECT_EQ(floor->gpuView->parent(), nullptr);
  TK_Tile* far = core->map->getRoom(2, 0)->stack(0, 0)->front();
  EXPECT_TRUE(far->isAdded);
  EXPECT_EQ(far->gpuView->parent(), ground->gpuContainer.get());
  EXPECT_TRUE(far->body->body->inSpace());
  EXPECT_FALSE(floor->body->body->inSpace());
}

}  // namespace
}  // namespace camera_test
