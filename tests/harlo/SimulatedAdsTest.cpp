// A run that emulates a phone on the desktop: the simulated networks draw a labelled test banner
// at level play and full-screen test ads between levels, paced by the configuration; every end
// of a full-screen ad, closed, completed, skipped or failed, gives the game back.
#include <cairo.h>

#include <cstdlib>
#include <filesystem>

#include "Harlo/GameEvent.h"
#include "Harlo/SimulatedAds.h"
#include "ShellFixture.h"

using namespace shelltest;
using harlo::GameEvent;
using harlo::SimulatedAdNetwork;
using harlo::SimulatedVideoAds;

namespace {

struct Rgb {
  int r, g, b;
};

class EmulatedPhone : public ShellTest {
 protected:
  void TearDown() override {
    harlo::SimulatedAds::uninstall();
    ShellTest::TearDown();
  }
  void boot(const char* system, const std::string& ads) {
    harlo::os::useVersionText(system);
    harlo::SimulatedAds::install(stage);
    server.answer(R"({"ads": )" + ads + R"(, "bundleID": "com.rollquest.game"})");
    startAndSettle();
    network = runtime::NativeExtensions::find<SimulatedAdNetwork>(runtime::AdNetwork::kClassName);
    video = runtime::NativeExtensions::find<SimulatedVideoAds>(runtime::VideoAds::kClassName);
    ASSERT_TRUE(network && video);
    for (int i = 0; i < 3; ++i) frame();  // the loads come in
  }
  // The stage as a player sees it, written as a PNG (also into $RQ_SHOTS_DIR when set).
  std::string screenshot(const std::string& name) {
    std::string path = ::testing::TempDir() + name;
    std::string error;
    EXPECT_TRUE(stage->saveScreenshot(path, error)) << error;
    if (const char* dir = std::getenv("RQ_SHOTS_DIR"))
      std::filesystem::copy_file(path, std::filesystem::path(dir) / name, std::filesystem::copy_options::overwrite_existing);
    return path;
  }
  Rgb at(int x, int y) {
    cairo_surface_t* s = stage->render();
    cairo_surface_flush(s);
    const unsigned char* row = cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
    std::uint32_t c = reinterpret_cast<const std::uint32_t*>(row)[x];
    return {static_cast<int>(c >> 16 & 0xFF), static_cast<int>(c >> 8 & 0xFF), static_cast<int>(c & 0xFF)};
  }
  void press(const std::shared_ptr<harlo::SimulatedAdScreen>& screen, const std::string& button) {
    ASSERT_TRUE(screen);
    runtime::Point p = screen->buttonCentre(button);
    stage->pointerButton(true, p.x, p.y);
    stage->pointerButton(false, p.x, p.y);
    frame();  // the network reports from its poll
  }
  // One level: the controls come, the player plays for `seconds`, the exit hides them and the
  // game asks for a full-screen ad.
  void playLevel(int seconds) {
    raise(GameEvent::SHOW_CONTROL);
    frame();
    now += seconds * 1000LL;
    raise(GameEvent::HIDE_CONTROL);
    raise(GameEvent::SHOW_INTER);
    frame();
  }

  std::shared_ptr<SimulatedAdNetwork> network;
  std::shared_ptr<SimulatedVideoAds> video;
};

constexpr const char* kAds = R"({"isShow": "true", "bannerID": "rq-banner", "interID": "rq-inter", "timeWait": "20"})";

}  // namespace

TEST_F(EmulatedPhone, TheTestBannerShowsAtLevelPlayAndAPacedInterstitialBetweenLevels) {
  boot("AND 1.0", kAds);
  raise(GameEvent::SHOW_CONTROL);
  frame();
  ASSERT_TRUE(network->banner()->stage());
  EXPECT_DOUBLE_EQ(network->banner()->x(), 936 / 2 - 160);  // centred at the foot of the stage
  EXPECT_DOUBLE_EQ(network->banner()->y(), 525 - 50);
  screenshot("shell_level_play.png");
  Rgb face = at(368, 500), plaque = at(312, 478), button = at(72, 447), game = at(600, 200);
  EXPECT_TRUE(face.r > 0xF0 && face.g > 0xF0 && face.b > 0xC8) << face.r << " " << face.g << " " << face.b;
  EXPECT_TRUE(plaque.r > 0xE0 && plaque.g > 0xA0 && plaque.b < 0x90) << plaque.r << " " << plaque.g << " " << plaque.b;
  EXPECT_TRUE(button.r > 0xE0 && button.g > 0xB0) << "the left button's gold arrow";
  EXPECT_EQ(game.b, 0xE0);  // the game all around

  // Level 1 ends: the first request for a full-screen ad only starts the clock.
  raise(GameEvent::HIDE_CONTROL);
  raise(GameEvent::SHOW_INTER);
  frame();
  EXPECT_FALSE(network->screen());
  EXPECT_TRUE(network->banner()->stage());  // the exit shows the banner
  // Level 2, 25 s: more than 20 s have passed, the interstitial shows.
  playLevel(25);
  ASSERT_TRUE(network->screen());
  EXPECT_FALSE(network->banner()->stage());
  frame();
  // The ad covers the app, which goes to the background as on a phone: the next level, started
  // beneath the ad, does not run, and its controls bring no banner over the ad.
  EXPECT_FALSE(runtime::Application::instance().active());
  EXPECT_EQ(stage->frameRate(), 0);
  raise(GameEvent::SHOW_CONTROL);
  frame();
  EXPECT_FALSE(network->banner()->stage());
  screenshot("shell_interstitial.png");
  Rgb card = at(288, 252), dim = at(60, 60);
  EXPECT_TRUE(card.r > 0xF0 && card.g > 0xE0) << card.r << " " << card.g << " " << card.b;
  EXPECT_LT(dim.b, 0x50);  // the game dimmed behind the card
  press(network->screen(), "close");
  EXPECT_FALSE(network->screen());
  EXPECT_TRUE(runtime::Application::instance().active());
  EXPECT_EQ(stage->frameRate(), 60);
  EXPECT_TRUE(network->banner()->stage());  // back to the wish
  // Level 3, 5 s: too soon for another.
  playLevel(5);
  EXPECT_FALSE(network->screen());
  // Level 4, 18 s more (23 s since the last show): the next one, made to fail, gives the game back.
  playLevel(18);
  ASSERT_TRUE(network->screen());
  frame();
  EXPECT_EQ(stage->frameRate(), 0);
  press(network->screen(), "fail");
  EXPECT_FALSE(network->screen());
  EXPECT_TRUE(network->banner()->stage());
  EXPECT_TRUE(runtime::Application::instance().active());
  EXPECT_EQ(stage->frameRate(), 60);
}

TEST_F(EmulatedPhone, OnIosATestVideoStopsTheGameUntilItEndsHoweverItEnds) {
  boot("IOS 1.0", R"({"isShow": "true", "interID": "rq-inter", "unityAdsID": "rq-video", "timeWait": "-1"})");
  runtime::SoundMixer::setSoundTransform({0.6, 0});
  for (const char* end : {"complete", "skip", "fail"}) {
    SCOPED_TRACE(end);
    frame();  // a new video gets ready
    ASSERT_TRUE(video->isReady());
    raise(GameEvent::SHOW_INTER);
    ASSERT_TRUE(video->screen());
    EXPECT_EQ(stage->frameRate(), 0);
    frame();
    EXPECT_FALSE(runtime::Application::instance().active());
    EXPECT_EQ(runtime::SoundMixer::soundTransform().volume, 0);
    if (std::string(end) == "complete") screenshot("shell_video.png");
    press(video->screen(), end);
    EXPECT_FALSE(video->screen());
    EXPECT_TRUE(runtime::Application::instance().active());
    EXPECT_EQ(stage->frameRate(), 60);
    EXPECT_DOUBLE_EQ(runtime::SoundMixer::soundTransform().volume, 0.6);
  }
}
