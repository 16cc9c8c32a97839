// The shell over the real game: level 1 opens beneath the shell, the game's "Show_Control" brings
// the touch buttons, and fingers on them drive the hero like the arrow keys; on an emulated phone
// the game's own stage events bring the banner at play and a paced interstitial between levels.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "Harlo/HarloMain.h"
#include "Harlo/SimulatedAds.h"
#include "Harlo/os.h"
#include "MainBuild.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Clock.h"
#include "runtime/FrameLoop.h"
#include "runtime/KeyboardEvent.h"
#include "runtime/LoopbackServer.h"
#include "runtime/MovieLoader.h"
#include "runtime/SharedObject.h"
#include "runtime/Stage.h"
#include "runtime/TempDataDir.h"
#include "runtime/VectorClip.h"
#include "runtime/extensions/NativeExtensions.h"
#include "script/gameplay/GameManager.h"
#include "script/main/DovraPreloader.h"
#include "script/main/StartOptions.h"
#include "script/objects/characters/Hero.h"

namespace {

// A room of 10 x 7 cells walled on both sides, with a floor of ground (its top at y 420) and these
// objects.
std::string oneRoom(const std::string& objects) {
  std::string walls;
  for (int row = 0; row < 6; ++row) walls += R"(<row string="Cba * * * * * * * * Cba"/>)";
  return R"(<map cols="1" rows="1" commonBackground="None"><settings levelTime="120"/>)"
         R"(<room col="0" row="0" background="None" selected="1"><tiles>)" +
         walls + R"(<row string="Cba Cba Cba Cba Cba Cba Cba Cba Cba Cba"/></tiles>)"
         R"(<layers><layer name="Dynamic_Front" type="objects">)" +
         objects + "</layer></layers></room></map>";
}

std::string object(const std::string& cls, int x, int y, const std::string& variables = "") {
  return "<object className=\"" + cls + "\" type=\"physic_object\"><position x=\"" + std::to_string(x) + "\" y=\"" +
         std::to_string(y) + "\"/>" + (variables.empty() ? "" : "<variables>" + variables + "</variables>") +
         "</object>";
}

class ShellGame : public ::testing::Test {
 protected:
  void SetUp() override {
    runtime::Clock::useVirtualTime();
    runtime::VectorClip::installClassResolver();
    options.level = 1;
    options.levelDocuments[1] = oneRoom(object("Hero", 300, 391));
    script::GameManager::startOptions = &options;
    runtime::ClassInfo game;
    game.qualifiedName = game.shortName = "DovraPreloader";
    game.factory = runtime::DisplayObjectFactory(
        []() -> std::shared_ptr<runtime::DisplayObject> { return std::make_shared<script::DovraPreloader>(); });
    runtime::ClassRegistry::instance().add(std::move(game));
    settings.iosConfigUrl = settings.otherConfigUrl = "";
    stage = std::make_shared<runtime::Stage>(harlo::HarloMain::kStageWidth, harlo::HarloMain::kStageHeight);
  }
  void TearDown() override {
    stage->removeChildren();
    outer.reset();
    harlo::SimulatedAds::uninstall();
    stage.reset();
    script::GameManager::startOptions = nullptr;
  }
  // The program's start: MainBuild on the stage with the shell's settings.
  void boot() {
    MainBuild::registerHost(settings);
    outer = std::make_shared<MainBuild>();
    stage->addChild(outer);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      runtime::Clock::setVirtualMillis(frame_ * 1000.0 / 60.0);
      runtime::FrameLoop::runFrame(*stage);
      ++frame_;
    }
  }
  bool framesUntil(const std::function<bool()>& done, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      frames(1);
    }
    return done();
  }
  bool levelPlays() { return outer->host() && outer->host()->currentFrame() == 4 && script::Hero::getInstance(); }
  runtime::Point centre(const std::shared_ptr<runtime::Sprite>& button) { return button->localToGlobal({0, 0}); }
  // A finger held on a button for `ticks` frames, then lifted.
  void hold(std::int64_t finger, const std::shared_ptr<runtime::Sprite>& button, int ticks) {
    runtime::Point p = centre(button);
    stage->touchBegin(finger, p.x, p.y);
    frames(ticks);
    stage->touchEnd(finger, p.x, p.y);
  }
  // The stage as a player sees it, written as a PNG into $RQ_SHOTS_DIR when that is set.
  void screenshot(const std::string& name) {
    std::string path = ::testing::TempDir() + name, error;
    ASSERT_TRUE(stage->saveScreenshot(path, error)) << error;
    if (const char* dir = std::getenv("RQ_SHOTS_DIR"))
      std::filesystem::copy_file(path, std::filesystem::path(dir) / name,
                                 std::filesystem::copy_options::overwrite_existing);
    std::filesystem::remove(path);
  }

  TempDataDir data;
  harlo::ShellSettings settings;
  script::StartOptions options;
  std::shared_ptr<runtime::Stage> stage;
  std::shared_ptr<MainBuild> outer;
  int frame_ = 0;
};

}  // namespace

TEST_F(ShellGame, TheTouchButtonsMoveTheHeroAndMakeItJumpInLevelOne) {
  boot();
  ASSERT_TRUE(framesUntil([&] { return levelPlays(); }, 3000)) << "the level did not start with its touch controls";
  harlo::HarloMain& host = *outer->host();
  frames(30);  // the hero settles on the floor
  const int x0 = script::Hero::posX, y0 = script::Hero::posY;

  hold(1, host.rightButton, 40);
  EXPECT_GT(script::Hero::posX, x0 + 60) << "the right button rolls the hero right";
  frames(60);
  const int x1 = script::Hero::posX;
  hold(2, host.leftButton, 40);
  EXPECT_LT(script::Hero::posX, x1 - 60) << "the left button rolls it back";
  frames(90);

  const int ground = script::Hero::posY;
  EXPECT_NEAR(ground, y0, 2);
  int top = ground;
  runtime::Point jump = centre(host.jumpButton);
  stage->touchBegin(3, jump.x, jump.y);
  for (int i = 0; i < 20; ++i) {
    frames(1);
    top = std::min(top, script::Hero::posY);
  }
  stage->touchEnd(3, jump.x, jump.y);
  EXPECT_LT(top, ground - 40) << "the jump button makes it jump";
  frames(120);
  EXPECT_NEAR(script::Hero::posY, ground, 2) << "and it lands again";
}

TEST_F(ShellGame, AnEmulatedPhoneShowsTheBannerAtPlayAndAPacedInterstitialBetweenLevels) {
  LoopbackServer server;
  server.server().Get("/shell.json", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(R"({"ads": {"isShow": "true", "bannerID": "rq-banner", "interID": "rq-inter", "timeWait": "60"},
                       "bundleID": "com.rollquest.game"})",
                    "application/json");
  });
  server.start();
  harlo::os::useVersionText("AND 1.0");
  harlo::SimulatedAds::install(stage);
  settings.iosConfigUrl = settings.otherConfigUrl = server.url("/shell.json");
  const std::int64_t now = 1767582245000;
  settings.clock = [now] { return now; };
  runtime::SharedObject::getLocal("gameProject")->data()["timeShow"] = static_cast<double>(now - 90000);
  options.levelDocuments[1] = oneRoom(object("Hero", 100, 391) + object("Star", 200, 391) +
                                      object("Exit", 300, 370, R"(<variable name="stars" type="number" value="0"/>)"));
  options.levelDocuments[2] = oneRoom(object("Hero", 100, 391));
  boot();
  frames(1);  // MainBuild's load of the host completes; the host starts loading the game
  ASSERT_TRUE(outer->host());
  runtime::MovieLoader::holdForTests(true);  // the configuration first, as when the art takes its time
  auto network = runtime::NativeExtensions::find<harlo::SimulatedAdNetwork>(runtime::AdNetwork::kClassName);
  ASSERT_TRUE(network);
  auto banner = [&] { return network->banner() && network->banner()->stage() != nullptr; };
  for (int i = 0; i < 5000 && !(outer->host() && outer->host()->configEnded()); ++i) {
    frames(1);  // the reply comes over the loopback in real time
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(outer->host() && outer->host()->config()) << "no configuration arrived";
  runtime::MovieLoader::holdForTests(false);

  // Level 1 plays: leaving the menus hides their banner, then the level's "Show_Control" brings the
  // touch buttons and, on a phone, the banner of play.
  ASSERT_TRUE(framesUntil([&] { return levelPlays(); }, 3000));
  harlo::HarloMain& host = *outer->host();
  frames(60);
  EXPECT_TRUE(banner());
  // Esc pauses ("Hide_Control", and on a phone the banner) and Esc again resumes ("Show_Control":
  // the touch buttons, and the banner stays): the banner stands over the level in play.
  auto key = [&](int code) {
    stage->dispatchKey(runtime::KeyboardEvent::KEY_DOWN, code);
    stage->dispatchKey(runtime::KeyboardEvent::KEY_UP, code);
  };
  key(27);
  frames(60);
  EXPECT_EQ(host.currentFrame(), 3);
  EXPECT_TRUE(banner());
  key(27);
  ASSERT_TRUE(framesUntil([&] { return host.currentFrame() == 4; }, 120));
  frames(60);  // the exit has opened meanwhile
  EXPECT_TRUE(banner());
  screenshot("shell_game_level_play.png");

  // Fingers roll the hero into the exit and jump there: "Hide_Control" takes the buttons away, the
  // banner stays.
  runtime::Point right = centre(host.rightButton);
  stage->touchBegin(1, right.x, right.y);
  ASSERT_TRUE(framesUntil([&] { return script::Hero::posX > 285; }, 300));
  runtime::Point jump = centre(host.jumpButton);
  stage->touchBegin(2, jump.x, jump.y);
  ASSERT_TRUE(framesUntil([&] { return host.currentFrame() == 3; }, 60)) << "the level was not completed";
  stage->touchEnd(2, jump.x, jump.y);
  stage->touchEnd(1, right.x, right.y);
  EXPECT_TRUE(banner());
  EXPECT_FALSE(network->screen());

  // Space over the complete window asks for the next level: 90 s since the last show, more than the
  // configuration's 60 s, so the interstitial shows, and the app goes to the background beneath it
  // as on a phone: nothing of the game runs until it ends, and no banner comes over it.
  frames(130);
  stage->dispatchKey(runtime::KeyboardEvent::KEY_DOWN, 32);
  stage->dispatchKey(runtime::KeyboardEvent::KEY_UP, 32);
  ASSERT_TRUE(framesUntil([&] { return network->screen() != nullptr; }, 10));
  EXPECT_FALSE(banner());
  frames(120);
  EXPECT_EQ(stage->frameRate(), 0);
  EXPECT_FALSE(banner());
  EXPECT_NE(host.currentFrame(), 4) << "no level plays beneath the ad";
  screenshot("shell_game_interstitial.png");
  runtime::Point close = network->screen()->buttonCentre("close");
  stage->pointerButton(true, close.x, close.y);
  stage->pointerButton(false, close.x, close.y);
  ASSERT_TRUE(framesUntil([&] { return !network->screen() && host.currentFrame() == 4; }, 600))
      << "level 2 did not start after the ad";
  EXPECT_DOUBLE_EQ(runtime::SharedObject::getLocal("gameProject")->data().get("timeShow")->asNumber(),
                   static_cast<double>(now));
  server.stop();
}
