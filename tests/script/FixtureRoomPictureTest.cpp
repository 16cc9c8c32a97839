#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <cairo.h>

#include "runtime/Clock.h"
#include "runtime/FrameLoop.h"
#include "script/GameWorldFixture.h"
#include "script/assets/BmdAssetLoader.h"
#include "script/gameplay/GameBackground.h"
#include "script/gameplay/GameBackground_2.h"
#include "script/gameplay/WallBuilder.h"
#include "tavik/platform/camera/TK_Camera.h"
#include "tavik/platform/camera/TK_CameraView.h"

namespace game_world {
namespace {

// The game base with the game's order of opening a level: the wall builder after the map's
// own tile physics.
class WalledGame : public tavik::TK_Game {
 protected:
  void onMapLoaded() override { script::WallBuilder(*core()).rebuildMap(); }
};

class FixtureRoomPicture : public GameWorld {
 protected:
  tavik::ViewPtr<tavik::TK_Game> makeGame() override { return tavik::TK_View::construct<WalledGame>(); }
  void frames(int count) {
    for (int i = 0; i < count; ++i) {
      runtime::Clock::setVirtualMillis(frame_ * 1000.0 / 60.0);
      runtime::FrameLoop::runFrame(*stage);
      ++frame_;
    }
  }
  // The colour of a stage pixel of the last render, 0xRRGGBB.
  std::uint32_t pixel(cairo_surface_t* frame, int x, int y) const {
    const unsigned char* data = cairo_image_surface_get_data(frame);
    const int stride = cairo_image_surface_get_stride(frame);
    return *reinterpret_cast<const std::uint32_t*>(data + y * stride + x * 4) & 0xFFFFFFu;
  }
  // Renders the game's art, opens the fixture room over the named background and shows it.
  void openFixtureRoom(const std::string& background) {
    runtime::Clock::useVirtualTime();
    {
      script::BmdAssetLoader loader(4);
      for (int i = 0; i < 1000 && !loader.complete(); ++i) frames(1);
      ASSERT_TRUE(loader.complete());
    }
    std::string text = readFixtureText("grass_room.xml");
    const std::string named = "commonBackground=\"GameBackground\"";
    text.replace(text.find(named), named.size(), "commonBackground=\"" + background + "\"");
    game->openDocument(text, "grass_room");
    stage->addChild(game->bmdView);
    game->tick();
  }
  std::string screenshot(const std::string& file) {
    const std::string path = (std::filesystem::path(::testing::TempDir()) / file).string();
    std::string error;
    EXPECT_TRUE(stage->saveScreenshot(path, error)) << error;
    std::printf("fixture room picture: %s\n", path.c_str());
    return path;
  }
  int frame_ = 0;
};

TEST_F(FixtureRoomPicture, ShowsGroundWithGrassSpikesAndTheParallaxBackground) {
  openFixtureRoom("GameBackground");
  if (HasFatalFailure()) return;
  // The walls closed the three empty slots around the level room.
  EXPECT_NE(room(0, 0), nullptr);
  EXPECT_NE(room(2, 0), nullptr);
  EXPECT_NE(room(1, 1), nullptr);
  EXPECT_EQ(room(0, 1), nullptr);
  ASSERT_NE(dynamic_cast<script::GameBackground*>(core->camera->view->dynamicBackground.get()), nullptr);

  screenshot("grass_room.png");

  // Probes of the frame just written: cells are 70 px, the room's top-left at the stage's origin.
  cairo_surface_t* frame = stage->render();
  auto green = [](std::uint32_t c) {
    const int r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
    return g > r + 40 && g > b + 40;
  };
  auto silver = [](std::uint32_t c) {
    const int r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
    return r > 170 && g > 170 && b > 170;
  };
  // Along the top edge of the bottom row (world y 420): grass over a ground square, none under
  // the spikes, whose points stand on the grass-less squares.
  auto anyIn = [&](int x, int y0, int y1, auto&& test) {
    for (int y = y0; y <= y1; ++y)
      if (test(pixel(frame, x, y))) return true;
    return false;
  };
  const int edge = 420;
  EXPECT_TRUE(anyIn(3 * 70 + 35, edge - 12, edge + 8, green)) << "grass on the ground square of column 3";
  EXPECT_FALSE(anyIn(4 * 70 + 20, edge - 4, edge + 8, green)) << "no grass under the spike of column 4";
  EXPECT_TRUE(anyIn(4 * 70 + 10, edge - 25, edge - 5, silver)) << "the spike of column 4";
  EXPECT_TRUE(anyIn(2 * 70 + 35, 350, 420, green)) << "grass along the slope of column 2";
  // The sky at the top, light and blue.
  const std::uint32_t sky = pixel(frame, 350, 5);
  EXPECT_GT(sky & 0xFF, 200u);
  EXPECT_GT(sky & 0xFF, ((sky >> 16) & 0xFF) + 40);
  // The front trees of the background fill the middle of the pit above the ground.
  EXPECT_TRUE(green(pixel(frame, 350, 330))) << std::hex << pixel(frame, 350, 330);
}

TEST_F(FixtureRoomPicture, TreeRowsHalfAPixelOffShowNoSkyBetweenTheirTiles) {
  openFixtureRoom("GameBackground");
  if (HasFatalFailure()) return;
  auto* background = dynamic_cast<script::ParallaxBackground*>(core->camera->view->dynamicBackground.get());
  ASSERT_NE(background, nullptr);
  auto picture = [&](double rowsX) {
    background->treesBack->setX(rowsX);
    background->treesFront->setX(rowsX);
    cairo_surface_t* frame = stage->render();
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < 525; ++y)
      for (int x = 0; x < 700; ++x) pixels.push_back(pixel(frame, x, y));
    return pixels;
  };
  // Rows a fraction of a pixel off show exactly as at one of the two whole pixels around, the
  // columns where two of their tiles meet included (back tiles meet every 350 px, front tiles
  // every 700): no column there shows the sky instead.
  auto firstDifference = [](const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
    for (std::size_t i = 0; i < a.size(); ++i)
      if (a[i] != b[i]) return static_cast<int>(i);
    return -1;
  };
  for (double x : {-1.5, -0.5, -349.5, -2.25, -698.75}) {
    const std::vector<std::uint32_t> off = picture(x);
    const int below = firstDifference(off, picture(std::floor(x)));
    const int above = firstDifference(off, picture(std::ceil(x)));
    EXPECT_TRUE(below < 0 || above < 0) << "rows at " << x << ": unlike the rows at " << std::floor(x)
                                        << " from column " << below % 700 << ", row " << below / 700
                                        << ", and unlike those at " << std::ceil(x) << " from column "
                                        << above % 700 << ", row " << above / 700;
  }
}

TEST_F(FixtureRoomPicture, TheSecondBackgroundShowsItsOwnSkyBehindTheSameRoom) {
  openFixtureRoom("GameBackground_2");
  if (HasFatalFailure()) return;
  ASSERT_NE(dynamic_cast<script::GameBackground_2*>(core->camera->view->dynamicBackground.get()), nullptr);
  screenshot("grass_room_2.png");
  // The palms of its front row stand at y 120, where the first background shows sky.
  cairo_surface_t* frame = stage->render();
  bool leaves = false;
  for (int y = 150; y <= 200 && !leaves; ++y) {
    const std::uint32_t c = pixel(frame, 75, y);
    const int r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
    leaves = g > r + 40 && g > b + 10;
  }
  EXPECT_TRUE(leaves);
}

}  // namespace
}  // namespace game_world
