/*
 * Test components with tick-timed fades, a fader and a gtest fixture for driving a screen manager
 * frame by frame. The fixture sets up a stage, creates and registers components that its view
 * store owns, and advances time only through broadcast enter-frame events. Listeners turn notices
 * into text entries in one shared log, which a test drains and compares after each step, so the
 * order of notices is checked along with their presence.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "runtime/EventDispatcher.h"
#include "runtime/Shape.h"
#include "runtime/Stage.h"
#include "tavik/OwnedViews.h"
#include "tavik/platform/constatns/TK_GlobalConstants.h"
#include "tavik/platform/display/screenManager/TK_ScreenManager.h"

namespace screens_test {

using tavik::FaderRecord;
using tavik::TK_Screen;
using tavik::TK_ScreenFader;
using tavik::TK_ScreenManager;
using tavik::ScreenRecord;
using tavik::TK_View;
using tavik::TK_Window;
using tavik::WindowRecord;

// A screen or window whose show and hide fade its alpha over the given ticks (0: at once), and
// which lets a test raise its requests as a button press would.
template <class Base>
class TestComponent : public Base {
 public:
  int showTime = 0;
  int hideTime = 0;
  int updates = 0;

  void showAnimation() override {
    // With a time of 0 no tween is added, so nothing is left pending for later frames.
    if (showTime > 0) this->tweener.addTween(this, {{"alpha", 1}}, {.time = static_cast<double>(showTime)});
  }
  void hideAnimation() override {
    if (hideTime > 0) this->tweener.addTween(this, {{"alpha", 0}}, {.time = static_cast<double>(hideTime)});
  }
  void update() override {
    // The count rises after the base step, so a callback run from inside it still reads the number
    // of earlier frames.
    Base::update();
    ++updates;
  }

  using Base::changeScreen;
  using Base::dispatchGameEvent;
  using Base::openWindow;
  using Base::tweener;
};
using TestScreen = TestComponent<TK_Screen>;
using TestWindow = TestComponent<TK_Window>;

// The menus' kind of fader: a black cover whose alpha goes 0 to 1 over 20 ticks and back.
class BlackFader : public TK_ScreenFader {
 public:
  BlackFader() {
    auto cover = std::make_shared<runtime::Shape>();
    cover->graphics().beginFill(0x000000);
    cover->graphics().drawRect(0, 0, runtime::Stage::kWidth, runtime::Stage::kHeight);
    cover->graphics().endFill();
    bmdContainer->addChild(cover);
  }
  void startFade(TK_Screen* first, TK_Screen* second) override {
    TK_ScreenFader::startFade(first, second);
    // The base call above raises the start notices before the tween exists. The reverse doubles
    // the run: middleFade() comes at update 20, with alpha 1, and stopFade() at update 40.
    tweenPool().addTween(this, {{"init_alpha", 0}, {"alpha", 1}},
                         {.time = 20,
                          .reverse = true,
                          .onReverse = [this] { middleFade(); },
                          .onReverseComplete = [this] { stopFade(); }});
  }
};

// A stage set as TK_GlobalConstants::STAGE for the test, and a log of notices.
class ScreensTest : public ::testing::Test {
 protected:
  void SetUp() override {
    stage = std::make_shared<runtime::Stage>();
    tavik::TK_GlobalConstants::STAGE = stage.get();
  }
  void TearDown() override {
    tavik::TK_GlobalConstants::STAGE = nullptr;
    // Members are destroyed after TearDown, so the stage drops its children while the views still
    // exist.
    stage->removeChildren();
  }

  static void frames(int n) {
    for (int i = 0; i < n; ++i) runtime::EventDispatcher::broadcastEnterFrame();
  }

  TK_ScreenManager* makeManager() { return views.make<TK_ScreenManager>(); }

  template <class C>
  C* screen(TK_ScreenManager* m, const std::string& name, int showTime = 0, int hideTime = 0) {
    // The store keeps ownership; the returned pointer is valid only as long as the fixture.
    auto* s = views.make<C>();
    s->showTime = showTime;
    s->hideTime = hideTime;
    if constexpr (std::is_base_of_v<TK_Window, C>) {
      m->registerWindow(name, s);
    } else {
      m->registerScreen(name, s);
    }
    return s;
  }

  void note(const std::string& entry) { log.push_back(entry); }

  template <class Record>
  auto logger(const std::string& label) {
    // The label is captured by copy because the callback outlives this call.
    return tavik::TK_Signal<const Record&>::Callback::closure([this, label](const Record& r) {
      if constexpr (std::is_same_v<Record, ScreenRecord>) {
        note(label + ":" + r.screen->name());
      } else if constexpr (std::is_same_v<Record, WindowRecord>) {
        note(label + ":" + r.window->name());
      } else {
        // A change without a fader carries a null one and logs, for example, "middleFade:null".
        note(label + (r.fader ? ":fader" : ":null"));
      }
    });
  }

  // Logs every notice of the manager.
  void watch(TK_ScreenManager* m) {
    // Listeners add up: a notice that already has a logger on this manager is then logged twice.
    m->onShowScreen().add(logger<ScreenRecord>("showScreen"));
    m->onHideScreen().add(logger<ScreenRecord>("hideScreen"));
    m->onScreenShowed().add(logger<ScreenRecord>("screenShowed"));
    m->onScreenHidden().add(logger<ScreenRecord>("screenHidden"));
    m->onShowWidnow().add(logger<WindowRecord>("showWindow"));
    m->onHideWidnow().add(logger<WindowRecord>("hideWindow"));
    m->onWindowShowed().add(logger<WindowRecord>("windowShowed"));
    m->onWindowHidden().add(logger<WindowRecord>("windowHidden"));
    m->onStartFade().add(logger<FaderRecord>("startFade"));
    m->onMiddleFade().add(logger<FaderRecord>("middleFade"));
    m->onStopFade().add(logger<FaderRecord>("stopFade"));
  }

  std::vector<std::string> take() {
    std::vector<std::string> out;
    // The swap empties the log, so the next call returns only newer entries.
    out.swap(log);
    return out;
  }

  std::shared_ptr<runtime::Stage> stage;
  std::vector<std::string> log;
  fixtures::OwnedViews views;  // freed before the stage
};

using Log = std::vector<std::string>;

}  // namespace screens_test
