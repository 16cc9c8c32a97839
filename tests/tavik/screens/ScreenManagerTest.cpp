#include <algorithm>
#include <functional>

#include "tavik/platform/errors/TK_CoreErrors.h"
#include "tavik/platform/tweener/TK_Tweener.h"
#include "tavik/screens/ScreenFixtures.h"

namespace screens_test {
namespace {

bool inLayer(tavik::TK_ViewContainer* layer, TK_View* view) {
  auto& c = layer->children();
  return std::find(c.begin(), c.end(), view) != c.end();
}

class ScreenManagerTest : public ScreensTest {};

TEST_F(ScreenManagerTest, FirstScreenShowsAtOnceWithoutHideOrMiddle) {
  auto* m = makeManager();
  auto* a = screen<TestScreen>(m, "A", 3);
  watch(m);
  m->changeScreen("A");
  EXPECT_EQ(take(), (Log{"showScreen:A"}));
  EXPECT_EQ(m->currentScreen(), a);
  EXPECT_TRUE(inLayer(m->screenContainer, a));
  EXPECT_FALSE(a->isHidden());
  EXPECT_FALSE(a->isShowed());
  frames(3);
  EXPECT_EQ(take(), (Log{"screenShowed:A"}));
  EXPECT_TRUE(a->isShowed());
  // Children bottom to top: the screen layer, then the window layer.
  EXPECT_EQ(m->children(), (std::vector<TK_View*>{m->screenContainer, m->windowContainer}));
}

// The fader's middle at update 20 and its end at update 40; the manager's middle comes before the
// screens' own notices, and the fader leaves the manager's children last.
TEST_F(ScreenManagerTest, ChangeThroughFaderRunsEveryStepInOrder) {
  auto* m = makeManager();
  auto* a = screen<TestScreen>(m, "A");
  auto* b = screen<TestScreen>(m, "B");
  auto* fader = views.make<BlackFader>();
  m->registerFade(fader, "A", "B");
  m->changeScreen("A");
  watch(m);
  for (auto* s : {a, b}) {
    s->onStartFade().add(logger<FaderRecord>(s->name() + ".startFade"));
    s->onMiddleFade().add(logger<FaderRecord>(s->name() + ".middleFade"));
    s->onStopFade().add(logger<FaderRecord>(s->name() + ".stopFade"));
  }
  bool faderChildAtStop = false;
  fader->onStopFade().add(tavik::TK_Signal<const FaderRecord&>::Callback::closure(
      [&](const FaderRecord&) { faderChildAtStop = fader->parent() == m; }));

  m->changeScreen("B");
  EXPECT_EQ(take(), (Log{"hideScreen:A", "screenHidden:A", "A.startFade:fader", "B.startFade:fader",
                         "startFade:fader"}));
  EXPECT_EQ(m->currentFader(), fader);
  EXPECT_TRUE(fader->inProgress());
  EXPECT_EQ(m->children().back(), fader);

  frames(19);
  EXPECT_TRUE(take().empty());
  EXPECT_TRUE(inLayer(m->screenContainer, a));
  frames(1);  // update 20: fully black
  EXPECT_DOUBLE_EQ(fader->alpha(), 1.0);
  EXPECT_EQ(take(), (Log{"middleFade:fader", "showScreen:B", "A.middleFade:fader", "B.middleFade:fader"}));
  EXPECT_FALSE(inLayer(m->screenContainer, a));
  EXPECT_TRUE(inLayer(m->screenContainer, b));
  EXPECT_EQ(m->currentScreen(), b);
  EXPECT_FALSE(b->isAnimatied);  // its show waits for the fader's stop

  frames(19);
  EXPECT_TRUE(take().empty());
  frames(1);  // update 40
  EXPECT_EQ(take(), (Log{"stopFade:fader", "screenShowed:B", "A.stopFade:fader", "B.stopFade:fader"}));
  EXPECT_TRUE(faderChildAtStop);
  EXPECT_EQ(fader->parent(), nullptr);
  EXPECT_EQ(m->currentFader(), nullptr);
  EXPECT_FALSE(fader->inProgress());
  EXPECT_TRUE(b->isShowed());
  frames(5);
  EXPECT_TRUE(take().empty());
}

// Listeners run newest first: a once-callback added with the request runs before the progress
// save, which runs before the menus' handler subscribed when the manager was made; all of them
// before the old screen leaves and the new one is announced.
TEST_F(ScreenManagerTest, MiddleHandlersRunNewestFirstBeforeTheNewScreen) {
  auto* m = makeManager();
  screen<TestScreen>(m, "Levels");
  auto* game = screen<TestScreen>(m, "Game");
  m->registerFade(views.make<BlackFader>(), "Levels", "Game");
  m->registerFade(views.make<BlackFader>(), "Game", "Game");
  auto middle = [&](const std::string& label) {
    return tavik::TK_Signal<const FaderRecord&>::Callback::closure([this, label](const FaderRecord& r) {
      EXPECT_NE(r.fader, nullptr);
      note(label);
    });
  };
  m->onMiddleFade().add(middle("menus"));
  m->onMiddleFade().add(middle("save"));
  m->onShowScreen().add(logger<ScreenRecord>("showScreen"));
  m->changeScreen("Levels");
  take();

  m->changeScreen("Game");
  m->onMiddleFade().addOnce(middle("openLevel"));
  frames(40);
  EXPECT_EQ(take(), (Log{"openLevel", "save", "menus", "showScreen:Game"}));

  // The once-callback belongs to that change only; a change from a screen to itself raises every
  // notice of a normal change.
  watch(m);
  m->changeScreen("Game");
  frames(40);
  EXPECT_EQ(take(), (Log{"hideScreen:Game", "screenHidden:Game", "startFade:fader", "middleFade:fader", "save",
                         "menus", "showScreen:Game", "showScreen:Game", "stopFade:fader", "screenShowed:Game"}));
  EXPECT_TRUE(inLayer(m->screenContainer, game));
  EXPECT_EQ(m->screenContainer->numChildren(), 1u);
}

TEST_F(ScreenManagerTest, ChangeWithoutFaderRunsTheMiddleOnceTheOldScreenHasHidden) {
  auto* m = makeManager();
  auto* a = screen<TestScreen>(m, "A", 0, 5);
  auto* b = screen<TestScreen>(m, "B");
  m->changeScreen("A");
  watch(m);
  m->onMiddleFade().add(tavik::TK_Signal<const FaderRecord&>::Callback::closure(
      [&](const FaderRecord&) { EXPECT_TRUE(inLayer(m->screenContainer, a)); }));
  m->changeScreen("B");
  EXPECT_EQ(take(), (Log{"hideScreen:A"}));
  EXPECT_TRUE(a->locked());  // no input while it hides
  frames(4);
  EXPECT_TRUE(take().empty());
  frames(1);
  EXPECT_EQ(take(), (Log{"screenHidden:A", "middleFade:null", "showScreen:B", "screenShowed:B"}));
  EXPECT_TRUE(a->isHidden());
  EXPECT_FALSE(a->locked());
  EXPECT_FALSE(inLayer(m->screenContainer, a));
  EXPECT_EQ(m->currentScreen(), b);
}

// Requests wait while the current screen animates or a fader runs, and are served newest first,
// each as a full change.
TEST_F(ScreenManagerTest, QueuedRequestsRunNewestFirstEachAsAFullChange) {
  auto* m = makeManager();
  for (const char* name : {"X", "A", "B", "C"}) screen<TestScreen>(m, name, 0, 5);
  m->changeScreen("X");
  m->onShowScreen().add(logger<ScreenRecord>("show"));
  m->onMiddleFade().add(logger<FaderRecord>("middle"));
  m->changeScreen("A");
  frames(2);
  m->changeScreen("B");
  m->changeScreen("C");
  frames(30);
  EXPECT_EQ(take(), (Log{"middle:null", "show:C", "middle:null", "show:B", "middle:null", "show:A"}));
  EXPECT_EQ(m->currentScreen()->name(), "A");
}

TEST_F(ScreenManagerTest, RequestDuringAFadeWaitsAndRunsNext) {
  auto* m = makeManager();
  screen<TestScreen>(m, "A");
  auto* b = screen<TestScreen>(m, "B", 4);
  screen<TestScreen>(m, "C");
  m->registerFade(views.make<BlackFader>(), "A", "B");
  m->changeScreen("A");
  watch(m);
  m->changeScreen("B");
  frames(10);
  m->changeScreen("C");  // first half of the fade
  frames(10);
  EXPECT_EQ(m->currentScreen(), b);
  m->changeScreen("C");  // second half: joins the queue as well
  frames(20);
  EXPECT_EQ(m->currentScreen(), b);  // B's own show still runs
  take();
  frames(4);
  EXPECT_EQ(take(), (Log{"screenShowed:B", "hideScreen:B", "screenHidden:B", "middleFade:null", "showScreen:C",
                         "screenShowed:C", "hideScreen:C", "screenHidden:C", "middleFade:null", "showScreen:C",
                         "screenShowed:C"}));
}

// A request raised from a middle handler of a change without a fader waits for that change.
TEST_F(ScreenManagerTest, RequestFromAnInstantMiddleWaitsForTheChangeInProgress) {
  auto* m = makeManager();
  screen<TestScreen>(m, "A");
  screen<TestScreen>(m, "B");
  screen<TestScreen>(m, "C");
  m->changeScreen("A");
  m->onMiddleFade().addOnce(tavik::TK_Signal<const FaderRecord&>::Callback::closure(
      [&](const FaderRecord&) { m->changeScreen("C"); }));
  m->onShowScreen().add(logger<ScreenRecord>("show"));
  m->changeScreen("B");
  EXPECT_EQ(take(), (Log{"show:B", "show:C"}));
  EXPECT_EQ(m->currentScreen()->name(), "C");
  EXPECT_EQ(m->screenContainer->numChildren(), 1u);
}

TEST_F(ScreenManagerTest, ForcedChangeEmptiesBothLayersWithoutNotices) {
  auto* m = makeManager();
  auto* a = screen<TestScreen>(m, "A");
  auto* b = screen<TestScreen>(m, "B", 2);
  auto* w = screen<TestWindow>(m, "w");
  m->changeScreen("A");
  m->showWindowByName("w");
  watch(m);
  m->changeScreen("B", true);
  EXPECT_EQ(take(), (Log{"showScreen:B"}));
  EXPECT_EQ(m->screenContainer->children(), (std::vector<TK_View*>{b}));
  EXPECT_EQ(m->windowContainer->numChildren(), 0u);
  EXPECT_EQ(m->currentWindow(), w);  // left as it was
  EXPECT_FALSE(a->isHidden());
  frames(2);
  EXPECT_EQ(take(), (Log{"screenShowed:B"}));
}

TEST_F(ScreenManagerTest, UnknownNamesAreMisuseErrorsAndChangeNothing) {
  auto* m = makeManager();
  screen<TestScreen>(m, "A");
  m->registerFade(views.make<BlackFader>(), "A", "B");
  struct Case {
    std::function<void()> call;
    const char* message;
  } cases[] = {
      {[&] { m->changeScreen("nope"); }, "CORE_ERROR: Screen error."},
      {[&] { m->changeScreen("nope", true); }, "CORE_ERROR: Screen error."},
      {[&] { m->getScreen("nope"); }, "CORE_ERROR: Screen error."},
      {[&] { m->showWindowByName("nope"); }, "CORE_ERROR: Window error."},
      {[&] { m->getWindow("nope"); }, "CORE_ERROR: Window error."},
      {[&] { m->getFader("B", "A"); }, "CORE_ERROR: Fader error."},
  };
  for (const Case& c : cases) {
    try {
      c.call();
      ADD_FAILURE() << c.message;
    } catch (const tavik::CoreError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
  EXPECT_EQ(m->currentScreen(), nullptr);
  EXPECT_FALSE(m->hasNextWindow());
  EXPECT_TRUE(m->existFade("A", "B"));
  EXPECT_FALSE(m->existFade("B", "A"));
  EXPECT_NE(m->getFader("A", "B"), nullptr);
}

// Requests raised by components go to the manager unless it is locked, and lock the component.
TEST_F(ScreenManagerTest, ComponentRequestsReachTheManagerUnlessLocked) {
  auto* m = makeManager();
  auto* a = screen<TestScreen>(m, "A");
  screen<TestScreen>(m, "B");
  auto* w = screen<TestWindow>(m, "w");
  m->changeScreen("A");

  m->isLocked = true;
  a->changeScreen("B");
  a->openWindow("w");
  EXPECT_EQ(m->currentScreen(), a);
  EXPECT_EQ(m->currentWindow(), nullptr);
  EXPECT_TRUE(a->locked());

  m->isLocked = false;
  a->openWindow("w");
  EXPECT_EQ(m->currentWindow(), w);
  m->onShowWidnow().add(logger<WindowRecord>("showWindow"));
  w->openWindow("w");  // the current window's own name: dropped
  EXPECT_TRUE(take().empty());
  w->changeScreen("B");  // locked by its own request: no further change
  EXPECT_EQ(m->currentScreen()->name(), "A");
  w->setLocked(false);
  w->changeScreen("B");
  EXPECT_EQ(m->currentScreen()->name(), "B");
}

TEST_F(ScreenManagerTest, LockFlagsApplyWhenComponentsShow) {
  auto* m = makeManager();
  auto* a = screen<TestScreen>(m, "A", 2);
  auto* w = screen<TestWindow>(m, "w", 2);
  m->lockShowedScreen = true;
  m->lockShowedWindow = true;
  m->changeScreen("A");
  m->showWindowByName("w");
  EXPECT_TRUE(a->locked());
  EXPECT_TRUE(w->locked());
  EXPECT_TRUE(m->screenContainer->locked());
  frames(2);  // a completed show unlocks
  EXPECT_FALSE(a->locked());
  EXPECT_FALSE(w->locked());
}

// The global tweener listens at a higher priority than the manager: it runs first in each frame.
// The manager steps its windows before its screens, each once per frame.
TEST_F(ScreenManagerTest, EachFrameTheGlobalTweenerRunsBeforeTheManager) {
  auto* m = makeManager();
  auto* a = screen<TestScreen>(m, "A");
  auto* w = screen<TestWindow>(m, "w");
  m->changeScreen("A");
  m->showWindowByName("w");
  std::vector<std::string> order;
  tavik::TK_Tweener::global().addTimeout(1, [&] { order.push_back("global:" + std::to_string(a->updates)); });
  a->tweener.addTimeout(1, [&] { order.push_back("screen:" + std::to_string(w->updates)); });
  frames(1);
  EXPECT_EQ(order, (std::vector<std::string>{"global:0", "screen:1"}));
  frames(2);
  EXPECT_EQ(a->updates, 3);
  EXPECT_EQ(w->updates, 3);
}

}  // namespace
}  // namespace screens_test
