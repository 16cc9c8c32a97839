// The program's entry: MainBuild loads the host, the host loads the game beneath it; and the
// executable starts there, on the shell's stage, with or without an emulated phone.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cairo.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "Harlo/HarloMain.h"
#include "Harlo/os.h"
#include "MainBuild.h"
#include "runtime/ClassRegistry.h"
#include "runtime/FrameLoop.h"
#include "runtime/LoopbackServer.h"
#include "runtime/SharedObject.h"
#include "runtime/Stage.h"
#include "runtime/TempDataDir.h"
#include "runtime/VectorClip.h"

namespace {

// Both output streams are thrown away, so the exit status is all a caller learns. The env text is
// pasted before the program as shell assignments, and the caller must quote its values.
int run(const std::string& env, const std::string& args) {
  std::string command = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " + env + " '" + RQ_ROLLQUEST + "' " + args +
                        " > /dev/null 2>&1";
  int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A bare sprite is enough for the host to load, place and scale as its game movie, without the
// game's own start-up.
class GameStandIn : public runtime::Sprite {};

}  // namespace

TEST(MainBuild, LoadsTheHostWhichLoadsTheGameBeneathEverything) {
  TempDataDir data;
  // Shared objects are closed once the temporary data folder exists and again at the end, so that
  // stores opened by one test are not carried into another.
  runtime::SharedObject::closeAllForTests();
  harlo::os::useVersionText("LNX 1.0");
  runtime::ClassInfo game;
  game.qualifiedName = game.shortName = "MainBuildTestGame";
  game.factory = runtime::DisplayObjectFactory(
      []() -> std::shared_ptr<runtime::DisplayObject> { return std::make_shared<GameStandIn>(); });
  // The class must be registered under the same name that settings.gameMovieClass gives, before
  // the frames below make the host load it.
  runtime::ClassRegistry::instance().add(std::move(game));
  harlo::ShellSettings settings;
  settings.gameMovieClass = "MainBuildTestGame";
  MainBuild::registerHost(settings);

  auto stage = std::make_shared<runtime::Stage>(harlo::HarloMain::kStageWidth, harlo::HarloMain::kStageHeight);
  auto outer = std::make_shared<MainBuild>();
  EXPECT_EQ(outer->loader(), nullptr);  // waits for the stage
  stage->addChild(outer);
  ASSERT_NE(outer->loader(), nullptr);
  EXPECT_EQ(outer->host(), nullptr);  // the load completes at the next frame
  // Loading goes forward by frames: the first brings the host, the second the game movie, and
  // after the third the game is stretched by 936 / 700, about 1.337. Checks moved to an earlier
  // frame would fail.
  runtime::FrameLoop::runFrame(*stage);
  harlo::HarloMain* host = outer->host();
  ASSERT_NE(host, nullptr);
  EXPECT_EQ(harlo::HarloMain::gameStage, stage.get());
  EXPECT_EQ(host->currentFrame(), 1);
  runtime::FrameLoop::runFrame(*stage);
  ASSERT_NE(host->gameMovie(), nullptr);
  EXPECT_EQ(host->currentFrame(), 2);
  // Index 0 is the bottom of the display list, so the game lies under MainBuild although MainBuild
  // was added to the stage first.
  EXPECT_EQ(stage->getChildAt(0), host->gameLoader());
  EXPECT_EQ(stage->getChildAt(1), outer);
  runtime::FrameLoop::runFrame(*stage);
  EXPECT_DOUBLE_EQ(host->gameMovie()->scaleX(), 936.0 / 700.0);
  // The stage still holds MainBuild after this reset, and lets go of it when the stage itself is
  // released. The raw host pointer must not be used from here on.
  outer.reset();
  stage.reset();
  EXPECT_EQ(harlo::HarloMain::gameStage, nullptr);
  harlo::os::useVersionText("");
  runtime::SharedObject::closeAllForTests();
}

TEST(MainBuild, TheExecutableHostsTheGameStretchedOnTheShellsStage) {
  TempDataDir data;
  std::string png = ::testing::TempDir() + "mainbuild_run.png";
  ASSERT_EQ(run("ROLLQUEST_DATA_DIR='" + data.path().string() + "'", "--headless --frames 6 --screenshot '" + png + "'"), 0);
  cairo_surface_t* s = cairo_image_surface_create_from_png(png.c_str());
  ASSERT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS);
  EXPECT_EQ(cairo_image_surface_get_width(s), 936);
  EXPECT_EQ(cairo_image_surface_get_height(s), 525);
  // The game, 700 px wide, reaches the right edge of the 936 px stage: the launch screen's sky
  // stands there, not the black stage.
  const unsigned char* row = cairo_image_surface_get_data(s) + 20 * cairo_image_surface_get_stride(s);
  // Cairo's pixels are 32-bit words with blue in the low byte, and the mask drops the top byte.
  // The row pointer counts bytes, so it moves by the stride, while the cast makes 930 count
  // pixels. Without the stretch the game would end at x 700 and this pixel would be outside it.
  std::uint32_t sky = reinterpret_cast<const std::uint32_t*>(row)[930] & 0xFFFFFF;
  EXPECT_GT(sky & 0xFF, 0xC0u) << std::hex << sky;
  cairo_surface_destroy(s);
  std::filesystem::remove(png);
}

TEST(MainBuild, AnEmulatedPhoneFetchesTheConfigurationNamedByTheEnvironment) {
  TempDataDir data;
  LoopbackServer server;
  // The handler raises this while the server answers, so it is read only after server.stop().
  int requests = 0;
  server.server().Get("/shell.json", [&](const httplib::Request&, httplib::Response& res) {
    ++requests;
    res.set_content(R"({"bundleID": "com.rollquest.game"})", "application/json");
  });
  server.start();
  std::string env = "ROLLQUEST_DATA_DIR='" + data.path().string() + "' ROLLQUEST_SHELL_CONFIG_URL='" +
                    server.url("/shell.json") + "'";
  // The 120 frames give the request time to be answered before the run ends. The count below then
  // shows that the configuration was fetched once, not once per frame.
  EXPECT_EQ(run(env, "--headless --frames 120 --emulate-os=AND"), 0);
  server.stop();
  EXPECT_EQ(requests, 1);
  // An unknown system name and an option without its value are both refused with status 2.
  EXPECT_EQ(run("", "--headless --emulate-os=WIN"), 2);
  EXPECT_EQ(run("", "--headless --emulate-os"), 2);
}
