// The sponsor facade: what reaches the SDK, the store page, the hosting page.
#include <gtest/gtest.h>

#include <cairo.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "runtime/Application.h"
#include "runtime/FrameLoop.h"
#include "runtime/LoopbackServer.h"
#include "runtime/MouseEvent.h"
#include "runtime/Stage.h"
#include "runtime/Sprite.h"
#include "script/branding/Dovra.h"
#include "script/branding/DovraLogo.h"
#include "RecordingSendra.h"
#include "StartupFixture.h"
#include "support/PngBytes.h"

using script::Dovra;

namespace {

// Puts a recorder on both ways out of the facade: addresses to be opened land in the opened list,
// and SDK calls land in sdk.calls. No browser page is opened by these tests.
class DovraFacade : public ::testing::Test {
 protected:
  void SetUp() override {
    // The callback holds a pointer to this fixture while the application object is shared by all
    // tests, so TearDown has to take it out before the fixture is destroyed.
    runtime::Application::instance().setUrlOpenerForTests([this](const std::string& url) {
      opened.push_back(url);
      return true;
    });
  }
  void TearDown() override {
    runtime::Application::instance().setUrlOpenerForTests({});
    // Both settings are static and some tests overwrite them; without this reset the next test
    // would build its address from the changed values.
    Dovra::bundleId = "com.rollquest.game";
    Dovra::storeHost = "play.google.com";
  }
  std::vector<std::string> opened;
  fixtures::RecordingSendra sdk;
};

}  // namespace

TEST_F(DovraFacade, ReportsReachTheSdkWithTheirArguments) {
  Dovra::init();
  Dovra::startLevel(7);
  Dovra::stopLevel(7, true, 0);   // no stars earned is still a stars record
  Dovra::stopLevel(7, true, 3);
  Dovra::stopLevel(8, false);     // the default: no extra record
  Dovra::setLastLevel(12);
  const auto& calls = sdk.calls;
  // Six facade calls give six records, in call order; the fixed indexes below depend on that.
  ASSERT_EQ(calls.size(), 6u);
  EXPECT_EQ(calls[0].operation, "init");
  EXPECT_EQ(calls[0].arguments, (runtime::Array{"gorlin_5", "1.0", runtime::Record{}, runtime::Record{}}));
  EXPECT_EQ(calls[1].operation, "levelStarted");
  EXPECT_EQ(calls[1].arguments, (runtime::Array{7, nullptr}));
  EXPECT_EQ(calls[2].operation, "levelEnded");
  EXPECT_EQ(calls[2].arguments, (runtime::Array{7, true, runtime::Record{{"stars", 0}}}));
  EXPECT_EQ(calls[3].arguments, (runtime::Array{7, true, runtime::Record{{"stars", 3}}}));
  EXPECT_EQ(calls[4].arguments, (runtime::Array{8, false, nullptr}));
  EXPECT_EQ(calls[5].operation, "setLastLevelNumber");
  EXPECT_EQ(calls[5].arguments, (runtime::Array{12}));
}

TEST_F(DovraFacade, TheStorePageIsAnHttpsAddressWithTheBundleIdEncoded) {
  Dovra::moreGames();
  Dovra::gotoDovra();
  // The space, "&" and "=" must become %20, %26 and %3D. Left as it is, the "&" would end the id
  // parameter and turn x=1 into a second one.
  Dovra::bundleId = "com.rollquest game&x=1";
  Dovra::moreGames();
  ASSERT_EQ(opened.size(), 3u);
  EXPECT_EQ(opened[0], "https://play.google.com/store/apps/details?id=com.rollquest.game");
  EXPECT_EQ(opened[1], opened[0]);
  EXPECT_EQ(opened[2], "https://play.google.com/store/apps/details?id=com.rollquest%20game%26x%3D1");
}

TEST_F(DovraFacade, AStoreHostThatIsNotAPlainHostOpensNothing) {
  fixtures::TraceLog log;
  // Each entry breaks the form of a host differently: nothing at all, a path, a user part, a
  // space, a leading dot, and a port that is not a number.
  for (const char* host : {"", "evil.example/path?", "user@host", "host name", ".lead", "play.google.com:80x"}) {
    Dovra::storeHost = host;
    Dovra::moreGames();
  }
  // A port made of digits is accepted, and its colon goes into the address unencoded.
  Dovra::storeHost = "store.example:8443";
  Dovra::moreGames();
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], "https://store.example:8443/store/apps/details?id=com.rollquest.game");
  // One trace line for each of the six refused hosts; the accepted one adds none that mentions the
  // store.
  EXPECT_EQ(log.mentioning("store"), 6);
}

TEST_F(DovraFacade, WithoutAHostingPageMidRollsAndWalkthroughsDoNothing) {
  fixtures::TraceLog log;
  EXPECT_NO_THROW(Dovra::showMidRoll());
  EXPECT_NO_THROW(Dovra::gotoWalkthrough());
  // Doing nothing includes staying silent: callers on a plain page cause no trace line, no opened
  // address and no SDK call.
  EXPECT_TRUE(log.lines.empty());
  EXPECT_TRUE(opened.empty());
  EXPECT_TRUE(sdk.calls.empty());
}

TEST_F(DovraFacade, TheLogoEntryPointAddsNothing) {
  auto holder = std::make_shared<runtime::Sprite>();
  script::DovraLogo::add(holder.get(), "small", true);
  EXPECT_EQ(holder->numChildren(), 0);
  struct Case {
    const char* size;
    double scale;
  };
  // A size name without a scale of its own, such as "huge", falls back to 1.
  for (const Case& c : {Case{"small", 0.5}, Case{"medium", 0.6}, Case{"large", 0.75}, Case{"huge", 1}})
    EXPECT_EQ(script::DovraLogo::scaleOf(c.size), c.scale) << c.size;
}

namespace {

using fixtures::pngOf;

}  // namespace

TEST_F(DovraFacade, ABuiltLogoLoadsItsPictureScalesItByItsSizeAndOpensTheStoreWhenPressed) {
  LoopbackServer server;
  std::string png = pngOf(40, 20, 0xFF3080F0);
  server.server().Get("/logo.png", [&](const httplib::Request&, httplib::Response& res) {
    res.set_content(png, "image/png");
  });
  server.start();
  // The endpoint is static, so the old value is kept here and put back straight after the wait,
  // ahead of the first ASSERT that could leave the test early.
  std::string previous = script::DovraLogo::endpoint;
  script::DovraLogo::endpoint = server.url("/logo.png");
  auto stage = std::make_shared<runtime::Stage>();
  auto holder = std::make_shared<runtime::Sprite>();
  stage->addChild(holder);
  auto logo = std::make_shared<script::DovraLogo>(holder, "small", true);
  // The picture arrives some frames after the request, so frames are run until the holder gets its
  // child. The limit of 400 rounds with 5 ms of sleep each gives the load at least two seconds
  // before the test fails.
  for (int i = 0; i < 400 && holder->numChildren() == 0; ++i) {
    runtime::FrameLoop::runFrame(*stage);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  script::DovraLogo::endpoint = previous;
  ASSERT_EQ(holder->numChildren(), 1);
  EXPECT_EQ(holder->getChildAt(0), logo);
  EXPECT_FALSE(logo->visible());  // the component hides itself once placed
  ASSERT_EQ(logo->numChildren(), 2);
  const auto& picture = logo->getChildAt(0);
  EXPECT_EQ(picture->scaleX(), 0.5);
  // The 40 x 20 picture at scale 0.5 measures 20 x 10, and centring it on the logo's origin puts
  // its corner at (-10, -5).
  EXPECT_EQ(picture->getBounds(logo.get()), (runtime::Rectangle{-10, -5, 20, 10}));  // centred
  // The picture ignores the mouse; the second child is the one that reacts to it.
  EXPECT_FALSE(picture->mouseEnabled());
  const auto& hit = logo->getChildAt(1);
  runtime::Event over(runtime::MouseEvent::MOUSE_OVER), out(runtime::MouseEvent::MOUSE_OUT),
      down(runtime::MouseEvent::MOUSE_DOWN);
  hit->dispatchEvent(over);
  // Hovering enlarges the holder but brightens only the picture, and leaving must undo both.
  EXPECT_EQ(holder->scaleX(), 1.025);
  EXPECT_EQ(picture->colorTransform().redOffset, 20);
  hit->dispatchEvent(out);
  EXPECT_EQ(holder->scaleX(), 1);
  EXPECT_EQ(picture->colorTransform().redOffset, 0);
  // The press alone opens the page; no release or click follows.
  hit->dispatchEvent(down);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], "https://play.google.com/store/apps/details?id=com.rollquest.game");
}
