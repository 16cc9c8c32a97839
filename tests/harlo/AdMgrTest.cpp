// The ad manager against scriptable networks: its settings, the pacing on an injected clock, the
// order of full-screen ads, the banner's wish and place, and the one retry per kind.
#include "Harlo/AdMgr.h"
#include "Harlo/GameEvent.h"
#include "ShellFixture.h"

using namespace shelltest;
using harlo::AdMgr;
using harlo::GameEvent;
using runtime::AdNetwork;
using runtime::VideoAds;

namespace {

// Drives the ad manager against a fake banner network and a fake video network and compares the
// call lists they record, order included. Both fakes go in before a test makes a manager, because
// construction already calls the networks. Tests move time by hand through `now`, while the last
// show time sits in a shared object that outlasts the manager. Shell stop and resume events are
// written into the banner network's list, so one comparison covers calls and events together.
class AdMgrTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    harlo::os::useVersionText("AND 1.0");
    network = runtime::installFake<runtime::FakeAdNetwork>(AdNetwork::kClassName);
    video = runtime::installFake<runtime::FakeVideoAds>(VideoAds::kClassName);
    for (const char* type : {GameEvent::STOP_GAME, GameEvent::RESUME_GAME})
      stage->addEventListener(type, runtime::delegate<&AdMgrTest::onShellEvent>(this));
  }
  void TearDown() override {
    // The delegates carry this fixture's pointer, so they come off the stage before anything is
    // torn down.
    for (const char* type : {GameEvent::STOP_GAME, GameEvent::RESUME_GAME})
      stage->removeEventListener(type, runtime::delegate<&AdMgrTest::onShellEvent>(this));
    // The manager was built on the stage, so it goes before the base fixture is taken down.
    mgr.reset();
    ShellTest::TearDown();
  }
  // Shell events land in the network's call list, so their order against the calls shows.
  void onShellEvent(runtime::Event& e) { network->calls.push_back("event:" + e.type()); }

  // The argument is pasted in as the value of "ads", so it has to be a complete JSON object: {}
  // gives {"ads": {}}.
  harlo::ShellConfig document(const std::string& ads) {
    auto c = harlo::ShellConfig::read(R"({"ads": )" + ads + "}");
    EXPECT_TRUE(c);
    return *c;
  }
  // The document dies when this returns, so the manager has to take what it needs in its
  // constructor. On a second call the new manager is built before the old one is destroyed.
  AdMgr& make(const std::string& ads) {
    auto doc = document(ads);
    mgr = std::make_unique<AdMgr>(*stage, &doc, settings());
    return *mgr;
  }
  // Looks the value up in the store at every call instead of asking the manager, so it shows what
  // was really written. Null means no time has been stored yet.
  runtime::Value* timeShow() {
    return const_cast<runtime::Value*>(runtime::SharedObject::getLocal(AdMgr::STORE)->data().get("timeShow"));
  }
  // Matches whole entries only: "loadBanner" does not count "createBanner:banner-1". Clearing the
  // list starts the count again at zero.
  int count(const std::string& call) const {
    int n = 0;
    for (const auto& c : network->calls) n += c == call;
    return n;
  }

  // The manager is never handed these fakes; they are installed under the class names, and the
  // tests keep them here to script and read them.
  std::shared_ptr<runtime::FakeAdNetwork> network;
  std::shared_ptr<runtime::FakeVideoAds> video;
  std::unique_ptr<AdMgr> mgr;
};

using Calls = std::vector<std::string>;

}  // namespace

TEST_F(AdMgrTest, MakingItReadsTheDocumentAndStartsBothNetworks) {
  make(R"({"unityAdsID": "game-7", "appID": "app-1", "bannerID": "banner-1", "interID": "inter-1",
           "timeWait": "45", "isShow": "true", "offsetBanner": "0.25", "isTop": "true"})");
  // Comparing the complete list fixes the order: the network is initialised, then both ads are
  // created, then both are loaded.
  EXPECT_EQ(network->calls, (Calls{"init:app-1", "createBanner:banner-1", "createInterstitial:inter-1", "loadBanner",
                                   "loadInterstitial"}));
  EXPECT_EQ(video->calls, Calls{"setGameId:game-7"});
  EXPECT_EQ(mgr->timeWait, 45);
  EXPECT_TRUE(mgr->isShowBannerOnTop);
  EXPECT_DOUBLE_EQ(mgr->offsetBanner, 0.25);
  EXPECT_TRUE(mgr->isShowBanner);
  // Asking for a load does not set these flags. The retry test below finds them true after
  // failures.
  EXPECT_FALSE(mgr->bannerLoaded);
  EXPECT_FALSE(mgr->interLoaded);
}

TEST_F(AdMgrTest, WithoutADocumentTheBuiltInSettingsKeepAdsOff) {
  harlo::ShellSettings s = settings();
  mgr = std::make_unique<AdMgr>(*stage, nullptr, s);
  EXPECT_EQ(network->calls, (Calls{"init:" + s.appID, "createBanner:" + s.bannerID, "createInterstitial:" + s.interID,
                                   "loadInterstitial"}));  // the interstitial loads whatever isShow says
  EXPECT_EQ(video->calls, Calls{"setGameId:" + s.unityAdsID});
  EXPECT_FALSE(mgr->isShow);
  EXPECT_EQ(mgr->timeWait, 0);
  // Ten seconds with a wait of 0 would satisfy the pacing, and an interstitial is loaded, so
  // isShow alone holds the ad back.
  network->loaded = true;
  mgr->showInterstitial();
  mgr->showInterstitial();
  now += 10000;
  mgr->showInterstitial();
  EXPECT_EQ(count("showInterstitial"), 0);
}

TEST_F(AdMgrTest, TestModeUsesTheSampleIdsOfTheRunningSystem) {
  harlo::ShellSettings s = settings();
  // Both passes share one fake network, so its list is cleared before each manager is made. The
  // document names its own ids, and isTest has to override them.
  for (const char* system : {"AND 1.0", "IOS 1.0"}) {
    harlo::os::useVersionText(system);
    network->calls.clear();
    make(R"({"isTest": "true", "bannerID": "banner-1", "interID": "inter-1", "isShow": "true"})");
    bool android = std::string(system) == "AND 1.0";
    EXPECT_EQ(mgr->bannerID, android ? s.sampleBannerAndroid : s.sampleBannerOther) << system;
    EXPECT_EQ(mgr->interID, android ? s.sampleInterAndroid : s.sampleInterOther) << system;
    EXPECT_TRUE(network->called("createBanner:" + mgr->bannerID));
  }
}

TEST_F(AdMgrTest, EmptyIdsLoadNothingAndLeaveVideoOff) {
  make(R"({"isShow": "true", "bannerID": "", "interID": "", "unityAdsID": ""})");
  EXPECT_EQ(count("loadBanner"), 0);
  EXPECT_EQ(count("loadInterstitial"), 0);
  EXPECT_TRUE(video->calls.empty());
  // The video fake is ready but must not be asked. The first call starts the pacing clock; the
  // second, 2 s later, gets past it and ends in an interstitial load.
  video->ready = true;
  mgr->showInterstitial();
  now += 2000;
  mgr->showInterstitial();  // nothing ready on the banner network: an interstitial load
  EXPECT_TRUE(video->calls.empty());
  EXPECT_EQ(count("loadInterstitial"), 1);
}

TEST_F(AdMgrTest, PacingCountsWholeSecondsOnTheInjectedClock) {
  struct Step {
    std::int64_t at;  // ms after the start
    bool shows;
    // The stored time moves when an ad is shown, when the clock is first started and when it has
    // been set back; a call that is merely too early leaves it alone.
    std::int64_t timeShowAfter;  // ms after the start
  };
  struct Case {
    const char* name;
    const char* timeWait;
    std::vector<Step> steps;
  };
  // The rule is whole elapsed seconds greater than timeWait. With 60, 60999 ms counts as 60 and is
  // refused, while 61000 ms counts as 61 and shows. With -1, the first call stores the time and 0
  // > -1 already passes. After the clock goes back an hour, counting restarts there: 5 s is too
  // early for a wait of 10, 11 s is enough.
  const std::vector<Case> cases = {
      {"the first call only starts the clock", "0", {{0, false, 0}, {999, false, 0}, {1000, true, 1000}}},
      {"exactly timeWait is not enough", "60", {{0, false, 0}, {60000, false, 0}, {60999, false, 0}, {61000, true, 61000}}},
      {"a negative wait shows at once", "-1", {{0, true, 0}, {0, true, 0}}},
      {"the clock set back starts the pacing again", "10",
       {{0, false, 0}, {-3600000, false, -3600000}, {-3595000, false, -3600000}, {-3589000, true, -3589000}}},
      {"a show weeks ago allows the next", "86400", {{0, false, 0}, {21LL * 86400000, true, 21LL * 86400000}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this, the show time left by the previous case would pace the first call of this one.
    runtime::SharedObject::getLocal(AdMgr::STORE)->clear();
    make(std::string(R"({"isShow": "true", "interID": "inter-1", "timeWait": ")") + c.timeWait + "\"}");
    network->loaded = true;
    for (const Step& s : c.steps) {
      // Each step is set from the start and not added to the last one, which lets a case move the
      // clock backwards.
      now = kStart + s.at;
      // The call list grows across all cases, so only the difference made by this one call is
      // checked.
      int before = count("showInterstitial");
      mgr->showInterstitial();
      EXPECT_EQ(count("showInterstitial") - before, s.shows ? 1 : 0) << s.at;
      ASSERT_NE(timeShow(), nullptr);
      EXPECT_DOUBLE_EQ(timeShow()->asNumber(), static_cast<double>(kStart + s.timeShowAfter)) << s.at;
      // Ends the ad that was just shown, so that the next step does not begin with one still open.
      if (s.shows) network->notify(AdNetwork::AD_CLOSED, {}, AdNetwork::INTERSTITIAL);
    }
    mgr.reset();
  }
}

TEST_F(AdMgrTest, TheLastShowTimeOutlivesTheRun) {
  make(R"({"isShow": "true", "interID": "inter-1", "timeWait": "60"})");
  network->loaded = true;
  mgr->showInterstitial();
  // No ad has been shown so far; the first call only stored the starting time. That time is 30 s
  // old for the second manager's first call and 61 s old for its second, which passes the wait of
  // 60.
  now += 30000;
  mgr.reset();
  runtime::SharedObject::closeAllForTests();
  make(R"({"isShow": "true", "interID": "inter-1", "timeWait": "60"})");
  mgr->showInterstitial();
  EXPECT_EQ(count("showInterstitial"), 0);
  now += 31000;
  mgr->showInterstitial();
  EXPECT_EQ(count("showInterstitial"), 1);
}

TEST_F(AdMgrTest, AReadyVideoGoesFirstAndNothingReadyLoadsAnInterstitial) {
  make(R"({"isShow": "true", "interID": "inter-1", "unityAdsID": "game-7", "timeWait": "-1"})");
  // The fake must report a banner, or the hide steps would never reach its call list.
  network->banner = true;
  video->ready = true;
  network->loaded = true;
  network->calls.clear();
  mgr->showInterstitial();
  EXPECT_EQ(video->calls, (Calls{"setGameId:game-7", "show"}));
  EXPECT_EQ(network->calls, Calls{"hideBanner"});  // no Stop_Game on Android

  video->ready = false;
  network->calls.clear();
  // A wait of -1 lets every call through; the clock moves only so that a new stored time can be
  // told from the old one.
  now += 5000;
  mgr->showInterstitial();
  EXPECT_EQ(network->calls, (Calls{"hideBanner", "showInterstitial"}));
  EXPECT_DOUBLE_EQ(timeShow()->asNumber(), static_cast<double>(now));  // taken when asked of the network

  network->loaded = false;
  network->calls.clear();
  std::int64_t shown = now;
  now += 5000;
  mgr->showInterstitial();
  // With nothing to show, the banner is not hidden either.
  EXPECT_EQ(network->calls, Calls{"loadInterstitial"});
  EXPECT_DOUBLE_EQ(timeShow()->asNumber(), static_cast<double>(shown));  // the next call tries again
}

TEST_F(AdMgrTest, OnIosTheGameStopsBeforeAFullScreenAdAndResumesAtItsEnd) {
  harlo::os::useVersionText("IOS 1.0");
  make(R"({"isShow": "true", "interID": "inter-1", "unityAdsID": "game-7", "timeWait": "-1"})");
  network->banner = true;
  network->loaded = true;
  network->calls.clear();
  mgr->showInterstitial();
  EXPECT_EQ(network->calls, (Calls{"hideBanner", "event:Stop_Game", "showInterstitial"}));
  network->calls.clear();
  network->notify(AdNetwork::AD_OPENED, {}, AdNetwork::INTERSTITIAL);
  network->notify(AdNetwork::AD_CLOSED, {}, AdNetwork::INTERSTITIAL);
  // The opened and closed notices together hide the banner again, bring it back, resume the game
  // and load the next interstitial, in that order.
  EXPECT_EQ(network->calls, (Calls{"hideBanner", "showBanner", "event:Resume_Game", "loadInterstitial"}));

  video->ready = true;
  network->calls.clear();
  mgr->showInterstitial();
  // For a video the stop event comes before the banner is hidden, the reverse of the
  // interstitial's order above.
  EXPECT_EQ(network->calls, (Calls{"event:Stop_Game", "hideBanner"}));
  EXPECT_EQ(video->calls.back(), "show");
}

TEST_F(AdMgrTest, EveryEndOfAFullScreenAdRestoresTheBannerWishAndResumes) {
  struct Case {
    const char* name;
    bool video;
    const char* end;
    // Whether the banner was wanted before the ad. The ad hides it either way, and its end must
    // return to this.
    bool wish;
  };
  for (const Case& c : {Case{"video completed", true, VideoAds::VIDEO_COMPLETED, true},
                        Case{"video skipped", true, VideoAds::VIDEO_CLOSED, true},
                        Case{"video failed, banner hidden before", true, VideoAds::VIDEO_CLOSED, false},
                        Case{"interstitial closed", false, AdNetwork::AD_CLOSED, true},
                        Case{"interstitial failed while showing", false, AdNetwork::AD_FAILED, true},
                        Case{"interstitial closed, banner hidden before", false, AdNetwork::AD_CLOSED, false}}) {
    SCOPED_TRACE(c.name);
    make(R"({"isShow": "true", "interID": "inter-1", "unityAdsID": "game-7", "timeWait": "-1"})");
    network->banner = true;
    if (c.wish)
      mgr->showBanner();
    else
      mgr->hideBanner();
    // Exactly one kind is ready, so the ad shown is the one whose ending the case sends.
    video->ready = c.video;
    network->loaded = !c.video;
    mgr->showInterstitial();
    EXPECT_FALSE(network->bannerVisible);
    network->calls.clear();
    if (c.video) {
      video->notify(VideoAds::VIDEO_STARTED);
      video->notify(c.end);
    } else {
      network->notify(c.end, {}, AdNetwork::INTERSTITIAL, 0, "test");
    }
    EXPECT_EQ(network->bannerVisible, c.wish);
    // This runs as Android, where no stop event was sent, yet the end of the ad still sends one
    // resume.
    EXPECT_EQ(count("event:Resume_Game"), 1);
    mgr.reset();
  }
}

TEST_F(AdMgrTest, ABannerOrLoadFailureOutsideAShowResumesNothing) {
  make(R"({"isShow": "true", "bannerID": "banner-1", "interID": "inter-1"})");
  network->calls.clear();
  network->notify(AdNetwork::AD_FAILED, {}, AdNetwork::INTERSTITIAL, 3, "no fill");
  network->notify(AdNetwork::AD_FAILED, {}, AdNetwork::BANNER, 3, "no fill");
  // Closing is also a banner notice, so the manager has to look at the kind before it resumes the
  // game.
  network->notify(AdNetwork::AD_CLOSED, {}, AdNetwork::BANNER);
  network->notify(AdNetwork::AD_LEFT_APPLICATION, {}, AdNetwork::BANNER);
  EXPECT_EQ(count("event:Resume_Game"), 0);
  EXPECT_TRUE(logged("no fill"));
}

TEST_F(AdMgrTest, EachKindIsRetriedOnceAfterItsFirstFailure) {
  make(R"({"isShow": "true", "bannerID": "banner-1", "interID": "inter-1"})");
  for (const char* kind : {AdNetwork::BANNER, AdNetwork::INTERSTITIAL}) {
    std::string load = std::string(kind) == AdNetwork::BANNER ? "loadBanner" : "loadInterstitial";
    // Drops the loads made at construction, so the first failure has to bring the count from 0 to
    // 1 and the second has to leave it there.
    network->calls.clear();
    network->notify(AdNetwork::AD_FAILED, {}, kind, 3, "no fill");
    EXPECT_EQ(count(load), 1) << kind;
    network->notify(AdNetwork::AD_FAILED, {}, kind, 3, "no fill");
    EXPECT_EQ(count(load), 1) << kind;
  }
  // No AD_LOADED was sent here, so true does not mean that an ad is ready.
  EXPECT_TRUE(mgr->bannerLoaded);
  EXPECT_TRUE(mgr->interLoaded);
}

TEST_F(AdMgrTest, TheBannerIsPlacedAtEveryLoad) {
  struct Case {
    const char* system;
    const char* ads;
    double x, y;
  };
  // Android takes the full screen (800 x 480 here), other systems the stage (936 x 525).
  for (const Case& c : {Case{"AND 1.0", R"({"offsetBanner": "0.5", "isTop": "true"})", 400, 0},
                        Case{"AND 1.0", R"({"offsetBanner": 0.5})", 400, 430},
                        Case{"IOS 1.0", R"({"offsetBanner": "-1"})", 468 - 160 - 320, 475}}) {
    harlo::os::useVersionText(c.system);
    harlo::ShellSettings s = settings();
    s.fullScreenWidth = 800;
    s.fullScreenHeight = 480;
    auto doc = document(c.ads);
    mgr = std::make_unique<AdMgr>(*stage, &doc, s);
    network->banner = true;
    network->calls.clear();
    // A loaded interstitial must not move the banner.
    network->notify(AdNetwork::AD_LOADED, {}, AdNetwork::INTERSTITIAL);
    EXPECT_EQ(count("placeBanner"), 0);
    network->notify(AdNetwork::AD_LOADED, {}, AdNetwork::BANNER);
    EXPECT_EQ(count("placeBanner"), 1);
    EXPECT_DOUBLE_EQ(network->x, c.x) << c.ads;
    EXPECT_DOUBLE_EQ(network->y, c.y) << c.ads;
  }
}

TEST_F(AdMgrTest, BannerStepsWaitForTheNetworksBanner) {
  make(R"({"isShow": "true", "bannerID": "banner-1"})");
  network->banner = false;
  network->calls.clear();
  mgr->showBanner();
  mgr->hideBanner();
  // Even a load notice places nothing while the network reports no banner.
  network->notify(AdNetwork::AD_LOADED, {}, AdNetwork::BANNER);
  EXPECT_TRUE(network->calls.empty());
  EXPECT_FALSE(mgr->isShowBanner);  // the wish is kept all the same
}
