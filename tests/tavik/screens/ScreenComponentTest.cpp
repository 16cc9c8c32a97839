#include "tavik/screens/ScreenFixtures.h"

namespace screens_test {
namespace {

using tavik::GameFlowRecord;

class ScreenComponentTest : public ScreensTest {};

// isHidden, isShowed, isAnimatied and locked through a show and a hide of three ticks each.
TEST_F(ScreenComponentTest, StatesThroughShowAndHide) {
  auto* m = makeManager();
  screen<TestScreen>(m, "Main");
  m->changeScreen("Main");
  auto* w = screen<TestWindow>(m, "w", 3, 3);
  struct State {
    bool hidden, showed, animating, locked;
    bool operator==(const State&) const = default;
  };
  auto state = [w] { return State{w->isHidden(), w->isShowed(), w->isAnimatied, w->locked()}; };
  EXPECT_EQ(state(), (State{true, false, false, false}));  // made
  EXPECT_TRUE(w->closed);
  m->showWindowByName("w");
  EXPECT_EQ(state(), (State{false, false, true, false}));  // showing
  EXPECT_FALSE(w->closed);
  frames(3);
  EXPECT_EQ(state(), (State{false, true, false, false}));  // shown
  w->closeWindow();
  EXPECT_EQ(state(), (State{false, false, true, true}));  // hiding
  frames(3);
  EXPECT_EQ(state(), (State{true, false, false, false}));  // hidden
}

TEST_F(ScreenComponentTest, GameEventsCarryTheSendersRecordAndLockTheComponent) {
  auto* m = makeManager();
  auto* s = screen<TestScreen>(m, "Levels");
  m->changeScreen("Levels");
  std::vector<GameFlowRecord*> seen;
  std::vector<GameFlowRecord> copies;
  s->onGameEvent().add(tavik::TK_Signal<GameFlowRecord&>::Callback::closure([&](GameFlowRecord& r) {
    seen.push_back(&r);
    copies.push_back(r);
  }));

  GameFlowRecord args{"", 5};
  s->dispatchGameEvent("tk_startLevel", args);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0], &args);
  EXPECT_EQ(args.type, "tk_startLevel");
  EXPECT_EQ(copies[0].number, 5);
  EXPECT_TRUE(s->locked());

  s->dispatchGameEvent("tk_pauseGame");
  EXPECT_EQ(copies[1].type, "tk_pauseGame");
  EXPECT_EQ(copies[1].number, 0);
}

// A completion is final: a show that completed at once leaves nothing behind, so a later tween of
// the component that runs out neither raises the showed notice again nor unlocks a pressed button.
TEST_F(ScreenComponentTest, InstantShowLeavesNoPendingCompletion) {
  auto* m = makeManager();
  auto* s = screen<TestScreen>(m, "A");
  screen<TestScreen>(m, "B");
  int showed = 0;
  s->onScreenShowed().add(tavik::TK_Signal<const ScreenRecord&>::Callback::closure(
      [&](const ScreenRecord&) { ++showed; }));
  m->changeScreen("A");
  EXPECT_EQ(showed, 1);
  m->isLocked = true;
  s->changeScreen("B");  // dropped, but the press locks the screen
  s->tweener.addTween(s, {{"x", 10}}, {.time = 3});
  frames(4);
  EXPECT_EQ(showed, 1);
  EXPECT_TRUE(s->locked());
}

// A hide that cuts a show short: the show never reports completed.
TEST_F(ScreenComponentTest, CloseDuringTheShowOnlyHides) {
  auto* m = makeManager();
  screen<TestScreen>(m, "Main");
  m->changeScreen("Main");
  auto* w = screen<TestWindow>(m, "w", 5, 2);
  watch(m);
  m->showWindowByName("w");
  frames(2);
  w->closeWindow();
  frames(5);
  EXPECT_EQ(take(), (Log{"showWindow:w", "hideWindow:w", "windowHidden:w"}));
  EXPECT_FALSE(w->isShowed());
}

TEST_F(ScreenComponentTest, FaderNoticesSkipAMissingScreenAndPausesWithThePool) {
  auto* m = makeManager();
  auto* b = screen<TestScreen>(m, "B");
  auto* fader = views.make<BlackFader>();
  fader->onStartFade().add(logger<FaderRecord>("fader.start"));
  b->onStartFade().add(logger<FaderRecord>("B.start"));
  const FaderRecord* records[2] = {};
  fader->onMiddleFade().add(tavik::TK_Signal<const FaderRecord&>::Callback::closure(
      [&](const FaderRecord& r) { records[0] = &r; }));
  b->onMiddleFade().add(tavik::TK_Signal<const FaderRecord&>::Callback::closure(
      [&](const FaderRecord& r) { records[1] = &r; }));

  fader->startFade(nullptr, b);
  EXPECT_EQ(take(), (Log{"fader.start:fader", "B.start:fader"}));
  EXPECT_TRUE(fader->inProgress());
  fader->pause();
  for (int i = 0; i < 30; ++i) fader->tweenPool().update();
  EXPECT_EQ(records[0], nullptr);
  fader->resume();
  for (int i = 0; i < 20; ++i) fader->tweenPool().update();
  ASSERT_NE(records[0], nullptr);
  EXPECT_EQ(records[0], records[1]);  // one record for every notice
  EXPECT_EQ(records[0]->fader, fader);
  EXPECT_TRUE(fader->useScreenAnimation);
}

TEST(Window, LinksSetTheOtherSide) {
  fixtures::OwnedViews views;
  auto* a = views.make<TK_Window>();
  auto* b = views.make<TK_Window>();
  a->setPrev(b);
  EXPECT_EQ(b->next(), a);
  b->setPrev(a);
  EXPECT_EQ(a->next(), b);
  a->setNext(nullptr);  // clears only this side
  EXPECT_EQ(a->next(), nullptr);
  EXPECT_EQ(b->prev(), a);
}

}  // namespace
}  // namespace screens_test
