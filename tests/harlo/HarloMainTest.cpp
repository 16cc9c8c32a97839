// The host: start-up in both loading orders, the game movie's place, mask and stretch, stop and
// resume, the configuration's outcomes and the retirement of an outdated version.
#include <cairo.h>

#include "Harlo/GameEvent.h"
#include "Harlo/MoreGame.h"
#include "ShellFixture.h"
#include "runtime/EventDispatcher.h"

using namespace shelltest;
using harlo::GameEvent;
using harlo::HarloMain;

namespace {

// Starts the host on a test stage, drives it with frames, raised events and a scripted server, and
// reads back frame numbers, pixels, volume and stored values. The game movie and the configuration
// load independently, so either may arrive first. The ad manager is reached through the class, and
// the "soundMgr" store and the sound mixer also live outside a host. A test that starts several
// hosts therefore takes the old one off the stage and releases it before the next start.
constexpr const char* kDocument = R"({
  "ads": {"isShow": "true", "bannerID": "banner-1", "interID": "inter-1", "appID": "app-1", "timeWait": "30"},
  "iconConfig": {"iconCount": "2", "iconWidth": "80", "startX": "10", "startY": "20", "iconOffesetX": "90"},
  "featured": {"icon": "", "name": "Featured", "bundleID": "com.rollquest.featured"},
  "moreGames": [{"icon": "", "name": "Other", "bundleID": "com.rollquest.other"}],
  "bundleID": "com.rollquest.game"
})";

// Renders the stage and reads one pixel as 0xRRGGBB. Cairo has to be flushed before its memory is
// read, rows are found by the stride because they may be padded, and the top byte is masked away.
// The point must lie on the surface, as nothing checks it.
std::uint32_t rgbAt(runtime::Stage& stage, int x, int y) {
  cairo_surface_t* s = stage.render();
  cairo_surface_flush(s);
  const unsigned char* row = cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
  return reinterpret_cast<const std::uint32_t*>(row)[x] & 0xFFFFFF;
}

// Counts the frames that reach "enterFrame" listeners.
struct FrameCounter {
  // A dispatcher that is on no display list still hears frames, so this counts them apart from
  // anything the host does.
  runtime::EventDispatcher ticker;
  int frames = 0;
  void on(runtime::Event&) { ++frames; }
  FrameCounter() { ticker.addEventListener(runtime::Event::ENTER_FRAME, runtime::delegate<&FrameCounter::on>(this)); }
};

}  // namespace

TEST_F(ShellTest, GameFirstThenConfiguration) {
  harlo::os::useVersionText("AND 1.0");
  auto network = runtime::installFake<runtime::FakeAdNetwork>(runtime::AdNetwork::kClassName);
  server.answer(kDocument);
  // Holds the reply back so that the game wins the race.
  server.delay(400);
  HarloMain& h = start();
  EXPECT_EQ(h.currentFrame(), 1);
  EXPECT_EQ(HarloMain::gameStage, stage.get());
  ASSERT_TRUE(pumpUntil([&] { return h.gameMovie() != nullptr; }));
  EXPECT_FALSE(h.configEnded());
  EXPECT_EQ(h.currentFrame(), 2);
  EXPECT_EQ(HarloMain::adMgr, nullptr);  // the game runs before the ad manager exists
  raise(GameEvent::SHOW_CONTROL);        // ... and its events still move the host
  EXPECT_EQ(h.currentFrame(), 4);
  // There was no ad manager to pass the wish to, so the event changed only the frame.
  EXPECT_FALSE(network->called("showBanner"));

  ASSERT_TRUE(pumpUntil([&] { return h.configEnded(); }));
  ASSERT_NE(HarloMain::adMgr, nullptr);
  ASSERT_NE(h.moreGame(), nullptr);
  EXPECT_EQ(h.moreGameMC->numChildren(), 2);
  // The late configuration adds icons and ads but must not move the host off the frame the game
  // asked for.
  EXPECT_EQ(h.currentFrame(), 4);
  EXPECT_TRUE(network->called("init:app-1"));
}

TEST_F(ShellTest, ConfigurationFirstThenGame) {
  harlo::os::useVersionText("AND 1.0");
  runtime::installFake<runtime::FakeAdNetwork>(runtime::AdNetwork::kClassName);
  server.answer(kDocument);
  // Holding the movie loader forces the opposite order: the configuration ends while the game is
  // still waiting.
  runtime::MovieLoader::holdForTests(true);
  HarloMain& h = start();
  ASSERT_TRUE(pumpUntil([&] { return h.configEnded(); }));
  EXPECT_EQ(h.gameMovie(), nullptr);
  EXPECT_EQ(h.currentFrame(), 1);
  EXPECT_NE(HarloMain::adMgr, nullptr);  // icons and ad manager before the game is placed
  EXPECT_EQ(h.moreGameMC->numChildren(), 2);
  EXPECT_EQ(rgbAt(*stage, 400, 300), 0u);  // the mask clip is never seen

  runtime::MovieLoader::holdForTests(false);
  frame();
  ASSERT_NE(h.gameMovie(), nullptr);
  EXPECT_EQ(h.currentFrame(), 2);
  // The game goes to the bottom even though the icons were made before it.
  EXPECT_EQ(stage->getChildIndex(h.gameLoader().get()), 0);
}

TEST_F(ShellTest, TheGameLiesBeneathTheShellMaskedAndIsStretchedOneFrameAfterLoading) {
  HarloMain& h = start();
  while (!h.gameMovie()) frame();
  auto game = h.gameMovie();
  EXPECT_EQ(stage->getChildAt(0), h.gameLoader());
  EXPECT_EQ(game->mask(), h.mc);
  EXPECT_DOUBLE_EQ(game->scaleX(), 1);
  // Still unscaled: game x 400 lies beyond 350, where red turns to blue.
  EXPECT_EQ(rgbAt(*stage, 400, 100), 0x2060E0u);  // game x 400: the blue half
  frame();
  // The stage is 936 px wide and the game 700, a factor of about 1.337. Stage x 400 now shows game
  // x 400 / 1.337 = 299, left of 350 and so red; the colours meet at 350 * 1.337 = 468.
  EXPECT_DOUBLE_EQ(game->scaleX(), 936.0 / 700.0);
  EXPECT_DOUBLE_EQ(game->scaleY(), 1);
  EXPECT_EQ(rgbAt(*stage, 400, 100), 0xE03020u);  // game x 299: red, the left half spans 468 px
  EXPECT_EQ(rgbAt(*stage, 470, 100), 0x2060E0u);
  EXPECT_EQ(rgbAt(*stage, 930, 520), 0x2060E0u);  // the stretched game reaches across the stage
  for (int i = 0; i < 3; ++i) frame();
  EXPECT_DOUBLE_EQ(game->scaleX(), 936.0 / 700.0);  // once, not again and again
  EXPECT_EQ(h.currentFrame(), 2);

  // The mask decides where the game shows.
  h.mc->graphics().clear();
  // The fill colour never shows; only the drawn area counts. With 200 px drawn, x 100 still shows
  // the game and x 300 is black.
  h.mc->graphics().beginFill(0xFFFFFF);
  h.mc->graphics().drawRect(0, 0, 200, 525);
  h.mc->graphics().endFill();
  EXPECT_EQ(rgbAt(*stage, 100, 100), 0xE03020u);
  EXPECT_EQ(rgbAt(*stage, 300, 100), 0u);
}

TEST_F(ShellTest, StopFreezesAndMutesResumeRestores) {
  startAndSettle();
  FrameCounter counter;
  runtime::SoundMixer::setSoundTransform({0.7, 0});

  raise(GameEvent::STOP_GAME);
  EXPECT_EQ(stage->frameRate(), 0);
  EXPECT_EQ(runtime::SoundMixer::soundTransform().volume, 0);
  // The volume is stored before the mixer is muted, which is what the resume restores.
  EXPECT_DOUBLE_EQ(soundMgr().get("volume")->asNumber(), 0.7);
  int before = counter.frames;
  // The loop is still pumped five times; with a frame rate of 0 it sends no frame event.
  for (int i = 0; i < 5; ++i) frame();
  EXPECT_EQ(counter.frames, before);  // nothing runs on frames while stopped

  raise(GameEvent::STOP_GAME);  // a second stop keeps the volume of the first
  // Storing again at this point would record the muted 0, and the resume would bring back silence.
  EXPECT_DOUBLE_EQ(soundMgr().get("volume")->asNumber(), 0.7);
  raise(GameEvent::RESUME_GAME);
  EXPECT_EQ(stage->frameRate(), 60);
  EXPECT_DOUBLE_EQ(runtime::SoundMixer::soundTransform().volume, 0.7);
  frame();
  EXPECT_EQ(counter.frames, before + 1);
  raise(GameEvent::RESUME_GAME);  // while running: nothing changes
  EXPECT_EQ(stage->frameRate(), 60);
  EXPECT_DOUBLE_EQ(runtime::SoundMixer::soundTransform().volume, 0.7);

  // The application's deactivation and activation stop and resume; the volume is saved for the
  // next run too.
  runtime::SoundMixer::setSoundTransform({0.5, 0});
  // Deactivation takes the same steps as the stop event: frame rate 0, volume saved, mixer muted.
  runtime::Application::instance().setActive(false);
  EXPECT_EQ(stage->frameRate(), 0);
  EXPECT_EQ(runtime::SoundMixer::soundTransform().volume, 0);
  raise(GameEvent::RESUME_GAME);  // an ad's end in the background does not resume
  EXPECT_EQ(stage->frameRate(), 0);
  EXPECT_EQ(runtime::SoundMixer::soundTransform().volume, 0);
  // Activation finds the 0.5 saved at deactivation, because the resume refused in between changed
  // nothing.
  runtime::Application::instance().setActive(true);
  EXPECT_EQ(stage->frameRate(), 60);
  EXPECT_DOUBLE_EQ(runtime::SoundMixer::soundTransform().volume, 0.5);
  runtime::SharedObject::closeAllForTests();
  // The objects were closed just before, so this reads what was stored and not a value still held
  // open.
  EXPECT_DOUBLE_EQ(soundMgr().get("volume")->asNumber(), 0.5);
}

TEST_F(ShellTest, ResumeWithoutASavedVolumeLeavesTheMixerAlone) {
  startAndSettle();
  // The rate is set directly and not through the stop event, so no volume has been stored when the
  // resume comes.
  stage->setFrameRate(0);
  runtime::SoundMixer::setSoundTransform({0.4, 0});
  raise(GameEvent::RESUME_GAME);
  EXPECT_EQ(stage->frameRate(), 60);
  EXPECT_DOUBLE_EQ(runtime::SoundMixer::soundTransform().volume, 0.4);
  EXPECT_EQ(soundMgr().get("volume"), nullptr);
}

TEST_F(ShellTest, ADesktopRunsNoAdCode) {
  // The fakes are installed although no call is expected: if ad code did run, their lists would
  // show it.
  auto network = runtime::installFake<runtime::FakeAdNetwork>(runtime::AdNetwork::kClassName);
  auto video = runtime::installFake<runtime::FakeVideoAds>(runtime::VideoAds::kClassName);
  // This document has isShow on, so it is the system and not the settings that keeps the ads
  // quiet.
  server.answer(kDocument);
  startAndSettle();
  EXPECT_EQ(HarloMain::adMgr, nullptr);
  EXPECT_NE(host->moreGame(), nullptr);  // the strip is made on every system
  raise(GameEvent::SHOW_BANNER);
  raise(GameEvent::SHOW_INTER);
  raise(GameEvent::HIDE_BANNER);
  raise(GameEvent::SHOW_CONTROL);
  // The control events still change the frame without an ad manager; only their banner part falls
  // away.
  EXPECT_EQ(host->currentFrame(), 4);
  raise(GameEvent::HIDE_CONTROL);
  EXPECT_EQ(host->currentFrame(), 3);
  EXPECT_TRUE(network->calls.empty());
  EXPECT_TRUE(video->calls.empty());
  EXPECT_EQ(runtime::SharedObject::getLocal(harlo::AdMgr::STORE)->data().get("timeShow"), nullptr);
}

TEST_F(ShellTest, OnPhonesTheBridgeReachesTheAdManager) {
  harlo::os::useVersionText("IOS 1.0");
  auto network = runtime::installFake<runtime::FakeAdNetwork>(runtime::AdNetwork::kClassName);
  auto analytics = runtime::installFake<runtime::FakeAnalyticsStartup>(runtime::AnalyticsStartup::kClassName);
  server.answer(kDocument);
  startAndSettle();
  EXPECT_TRUE(analytics->called("start"));
  ASSERT_NE(HarloMain::adMgr, nullptr);
  // The banner steps reach the network only while it reports a banner.
  network->banner = true;
  struct Case {
    const char* event;
    int frame;
    const char* call;
    bool wish;
  };
  // Showing and hiding the controls both ask for the banner. The hide events in between turn the
  // wish off, so each later show has something to change.
  for (const Case& c : {Case{GameEvent::SHOW_CONTROL, 4, "showBanner", true}, Case{GameEvent::HIDE_BANNER, 4, "hideBanner", false},
                        Case{GameEvent::HIDE_CONTROL, 3, "showBanner", true}, Case{GameEvent::HIDE_BANNER, 3, "hideBanner", false},
                        Case{GameEvent::SHOW_BANNER, 3, "showBanner", true}}) {
    network->calls.clear();
    raise(c.event);
    EXPECT_EQ(host->currentFrame(), c.frame) << c.event;
    EXPECT_EQ(network->calls, std::vector<std::string>{c.call}) << c.event;
    EXPECT_EQ(HarloMain::adMgr->isShowBanner, c.wish) << c.event;
  }
  raise(GameEvent::SHOW_INTER);  // the first ever only starts the pacing clock
  // The clock has not moved since the start, so the time stored is the start itself.
  EXPECT_DOUBLE_EQ(runtime::SharedObject::getLocal(harlo::AdMgr::STORE)->data().get("timeShow")->asNumber(), kStart);
}

TEST_F(ShellTest, AFullScreenAdThatEndsAnyWayResumesTheGameOnIos) {
  harlo::os::useVersionText("IOS 1.0");
  auto network = runtime::installFake<runtime::FakeAdNetwork>(runtime::AdNetwork::kClassName);
  auto video = runtime::installFake<runtime::FakeVideoAds>(runtime::VideoAds::kClassName);
  server.answer(R"({"ads": {"isShow": "true", "unityAdsID": "game-7", "interID": "inter-1", "timeWait": "-1"},
                    "bundleID": "com.rollquest.game"})");
  startAndSettle();
  // Set after start-up to a value of its own, so the final check proves that this volume came back
  // and not a default.
  runtime::SoundMixer::setSoundTransform({0.8, 0});
  struct Case {
    bool videoReady;
    const char* type;  // the network's notice that ends the ad
    const char* kind;
  };
  for (const Case& c : {Case{true, runtime::VideoAds::VIDEO_COMPLETED, ""}, Case{true, runtime::VideoAds::VIDEO_CLOSED, ""},
                        Case{false, runtime::AdNetwork::AD_CLOSED, runtime::AdNetwork::INTERSTITIAL},
                        Case{false, runtime::AdNetwork::AD_FAILED, runtime::AdNetwork::INTERSTITIAL}}) {
    video->ready = c.videoReady;
    // Only one kind is ready in each pass, so the notice sent below ends the ad that was really
    // shown.
    network->loaded = !c.videoReady;
    raise(GameEvent::SHOW_INTER);
    // The timeWait of -1 lets every pass show an ad without moving the clock.
    EXPECT_EQ(stage->frameRate(), 0) << c.type;  // stopped before the ad is shown
    EXPECT_EQ(runtime::SoundMixer::soundTransform().volume, 0) << c.type;
    if (c.videoReady)
      video->notify(c.type);
    else
      network->notify(c.type, {}, c.kind, 0, "test");
    // A failure has to resume as well; otherwise the game would stay frozen and silent after an ad
    // that never finished.
    EXPECT_EQ(stage->frameRate(), 60) << c.type;
    EXPECT_DOUBLE_EQ(runtime::SoundMixer::soundTransform().volume, 0.8) << c.type;
  }
}

// ----------------------------------------------------------------- configuration and retirement

TEST_F(ShellTest, TheConfigurationDecidesTheVersionsFate) {
  struct Case {
    const char* name;
    int status;
    std::string body;
    bool strip;       // the reply was a document
    bool alert;
    const char* isDie;  // "true", "false" or "" (not written)
  };
  // Only a reply with status 200 whose body is a JSON object counts as a document. The flag is
  // then written only for a well-formed text id: false when it equals the game's own, true when it
  // differs. A 500 reply naming another id therefore retires nothing.
  const std::vector<Case> cases = {
      {"served", 200, R"({"bundleID": "com.rollquest.game"})", true, false, "false"},
      {"retired", 200, R"({"bundleID": "com.rollquest.next"})", true, true, "true"},
      {"no bundleID", 200, R"({"ads": {}})", true, false, ""},
      {"empty bundleID", 200, R"({"bundleID": ""})", true, false, ""},
      {"bundleID not a text", 200, R"({"bundleID": 12})", true, false, ""},
      {"bundleID not an id", 200, R"({"bundleID": "com.x/../../evil"})", true, false, ""},
      {"server error", 500, R"({"bundleID": "com.rollquest.next"})", false, false, ""},
      {"not found", 404, "", false, false, ""},
      {"not JSON", 200, "<html>", false, false, ""},
      {"an array", 200, R"([{"bundleID": "com.rollquest.next"}])", false, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    harlo::os::useVersionText("AND 1.0");
    runtime::SharedObject::closeAllForTests();
    // The "retired" case leaves isDie set, which would raise an alert at the start of the next
    // case.
    runtime::SharedObject::getLocal("soundMgr")->clear();
    auto alert = runtime::installFake<runtime::FakeAlert>(runtime::NativeAlert::kClassName);
    server.answer(c.body, c.status);
    log.clear();
    startAndSettle();
    EXPECT_EQ(host->moreGame() != nullptr, c.strip);
    EXPECT_EQ(alert->open, c.alert ? 1 : 0);
    ASSERT_NE(HarloMain::adMgr, nullptr);  // on phones, with the document or without one
    // Closes the store so that the flag is read from what was saved.
    runtime::SharedObject::closeAllForTests();
    const runtime::Value* isDie = soundMgr().get("isDie");
    if (*c.isDie)
      EXPECT_EQ(isDie && isDie->asBool(), std::string(c.isDie) == "true");
    else
      EXPECT_EQ(isDie, nullptr);
    EXPECT_FALSE(logged("com.rollquest.next"));  // no configuration body in the logs
    // The stage outlives the host, so the old one is taken off before the next case starts
    // another.
    stage->removeChild(host.get());
    host.reset();
  }
}

TEST_F(ShellTest, ARetiredVersionAlertsOpensTheStoreAndQuitsAndAlertsAgainAtTheNextStart) {
  auto alert = runtime::installFake<runtime::FakeAlert>(runtime::NativeAlert::kClassName);
  server.answer(R"({"bundleID": "com.rollquest.next"})");
  startAndSettle();
  ASSERT_EQ(alert->calls.size(), 1u);
  EXPECT_EQ(alert->calls[0],
            "show:Warning|Sorry, this version is no longer served. Download the latest version of this game now?|OK");
  EXPECT_EQ(soundMgr().get("appID")->asString(), "com.rollquest.next");
  EXPECT_TRUE(soundMgr().get("isDie")->asBool());
  // The store page waits for the button; showing the alert opens nothing.
  EXPECT_TRUE(opened.empty());
  alert->press();
  // The page is built from the id the server named, not from this game's own.
  EXPECT_EQ(opened, std::vector<std::string>{"https://store.rollquest.game/store/apps/details?id=com.rollquest.next"});
  EXPECT_TRUE(runtime::Application::instance().quitRequested());

  // The next start, without a network: the alert stands before the game has loaded, and the game
  // still loads behind it.
  stage->removeChild(host.get());
  host.reset();
  runtime::SharedObject::closeAllForTests();
  alert->calls.clear();
  // The fake's count is set back by hand, so the next check sees only alerts of the new start.
  alert->open = 0;
  harlo::ShellSettings offline = settings();
  offline.iosConfigUrl = offline.otherConfigUrl = "";
  start(offline);
  // Checked with no frame run since the start, so this alert comes from the stored flag and not
  // from a reply.
  EXPECT_EQ(alert->open, 1);
  EXPECT_EQ(host->gameMovie(), nullptr);
  ASSERT_TRUE(pumpUntil([&] { return host->configEnded() && host->gameMovie() != nullptr; }));
  EXPECT_EQ(alert->open, 1);  // a failed request clears nothing
  EXPECT_TRUE(soundMgr().get("isDie")->asBool());

  // A start whose document still differs shows it twice; a matching one serves the next start.
  stage->removeChild(host.get());
  host.reset();
  alert->open = 0;
  startAndSettle();
  // One alert comes from the flag stored earlier and one from the server, which still names the
  // other id.
  EXPECT_EQ(alert->open, 2);
  stage->removeChild(host.get());
  host.reset();
  alert->open = 0;
  server.answer(R"({"bundleID": "com.rollquest.game"})");
  startAndSettle();
  // The flag is read before the reply arrives. The matching reply then sets it to false, which
  // helps only the start after this one.
  EXPECT_EQ(alert->open, 1);  // the stored flag's alert is not withdrawn
  EXPECT_FALSE(soundMgr().get("isDie")->asBool());
  // A matching document clears the flag but leaves the stored id as it was.
  EXPECT_EQ(soundMgr().get("appID")->asString(), "com.rollquest.next");
}

TEST_F(ShellTest, TheRetirementAlertOpensOnlyAValidStorePage) {
  auto alert = runtime::installFake<runtime::FakeAlert>(runtime::NativeAlert::kClassName);
  // Written straight into the store before the start, as an earlier run would have left them,
  // because the host looks at the flag while starting.
  soundMgr()["isDie"] = true;
  soundMgr()["appID"] = "com.evil/../x?y=1";  // a store file that was tampered with
  harlo::ShellSettings s = settings();
  s.iosConfigUrl = s.otherConfigUrl = "";
  start(s);
  ASSERT_EQ(alert->open, 1);
  alert->press();
  // The stored id is checked again before it goes into an address. Pressing the button opens
  // nothing, but the retired version still quits.
  EXPECT_TRUE(opened.empty());
  EXPECT_TRUE(runtime::Application::instance().quitRequested());
}
