#include "tavik/screens/ScreenFixtures.h"

namespace screens_test {
namespace {

class WindowStackTest : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    m = makeManager();
    main = screen<TestScreen>(m, "Main");
    m->changeScreen("Main");
  }
  TK_ScreenManager* m = nullptr;
  TestScreen* main = nullptr;
};

// Opening B over A hides A first; when B closes, A shows again; when A closes, the screen takes
// pointer input again.
TEST_F(WindowStackTest, CoveredWindowComesBackWhenTheNewerOneCloses) {
  auto* a = screen<TestWindow>(m, "A", 2, 2);
  auto* b = screen<TestWindow>(m, "B", 2, 2);
  watch(m);
  main->openWindow("A");  // the press locks the screen
  EXPECT_TRUE(main->locked());
  EXPECT_TRUE(m->screenContainer->locked());
  frames(2);
  m->showWindowByName("B");
  EXPECT_EQ(take(), (Log{"showWindow:A", "windowShowed:A", "hideWindow:A"}));
  EXPECT_FALSE(m->screenContainer->locked());
  frames(2);
  EXPECT_EQ(take(), (Log{"windowHidden:A", "showWindow:B"}));
  EXPECT_EQ(m->currentWindow(), b);
  EXPECT_TRUE(m->hasPrevWindow());
  EXPECT_EQ(m->windowContainer->children(), (std::vector<TK_View*>{b}));
  frames(2);

  b->closeWindow();
  frames(2);
  EXPECT_EQ(take(), (Log{"windowShowed:B", "hideWindow:B", "windowHidden:B", "showWindow:A"}));
  EXPECT_EQ(m->currentWindow(), a);
  EXPECT_FALSE(m->hasPrevWindow());  // B was closed: it does not come back
  frames(2);
  EXPECT_TRUE(main->locked());

  a->closeWindow();
  frames(2);
  EXPECT_EQ(take(), (Log{"windowShowed:A", "hideWindow:A", "windowHidden:A"}));
  EXPECT_EQ(m->currentWindow(), nullptr);
  EXPECT_FALSE(main->locked());
  EXPECT_FALSE(m->screenContainer->locked());
  EXPECT_EQ(m->windowContainer->numChildren(), 0u);
}

TEST_F(WindowStackTest, SecondCloseWhileHidingIsIgnored) {
  auto* w = screen<TestWindow>(m, "w", 0, 5);
  m->showWindowByName("w");
  watch(m);
  int ownHideNotices = 0;
  w->onHideWidnow().add(tavik::TK_Signal<const WindowRecord&>::Callback::closure(
      [&](const WindowRecord&) { ++ownHideNotices; }));
  w->closeWindow();
  frames(2);
  w->closeWindow();
  EXPECT_TRUE(w->isAnimatied);
  frames(3);
  EXPECT_EQ(take(), (Log{"hideWindow:w", "windowHidden:w"}));
  EXPECT_TRUE(w->isHidden());
  frames(5);
  EXPECT_TRUE(take().empty());
  EXPECT_EQ(ownHideNotices, 2);

  // Closing a window that is not shown only marks it closed.
  auto* never = screen<TestWindow>(m, "never");
  never->closed = false;
  never->closeWindow();
  w->closeWindow();
  EXPECT_TRUE(never->closed);
  EXPECT_TRUE(take().empty());
}

// A window asked for while the current one is still showing opens on top of it once that show
// has completed; the covered one stays in the window layer and is still stepped.
TEST_F(WindowStackTest, WindowRequestedDuringAShowOpensOnTopOfIt) {
  auto* a = screen<TestWindow>(m, "A", 3);
  auto* b = screen<TestWindow>(m, "B");
  watch(m);
  m->showWindowByName("A");
  frames(1);
  m->showWindowByName("B");
  EXPECT_TRUE(m->hasNextWindow());
  frames(2);
  EXPECT_EQ(take(), (Log{"showWindow:A", "windowShowed:A", "showWindow:B", "windowShowed:B"}));
  EXPECT_EQ(m->currentWindow(), b);
  EXPECT_EQ(m->windowContainer->children(), (std::vector<TK_View*>{a, b}));
  int before = a->updates;
  frames(1);
  EXPECT_EQ(a->updates, before + 1);
}

// clearWindows during a fade raises nothing, leaves no current window and an unlocked screen
// layer, and empties the return stack too: no window covered before it comes back when a later
// window closes.
TEST_F(WindowStackTest, ClearWindowsAlsoEmptiesTheReturnStack) {
  screen<TestWindow>(m, "A");
  screen<TestWindow>(m, "B", 15, 0);
  auto* c = screen<TestWindow>(m, "C");
  screen<TestScreen>(m, "Game");
  m->registerFade(views.make<BlackFader>(), "Main", "Game");
  m->showWindowByName("A");
  m->showWindowByName("B");  // A hides at once and waits on the return stack
  m->changeScreen("Game");
  watch(m);
  frames(10);
  ASSERT_TRUE(m->hasPrevWindow());
  m->clearWindows();
  EXPECT_TRUE(take().empty());
  EXPECT_EQ(m->currentWindow(), nullptr);
  EXPECT_FALSE(m->hasNextWindow());
  EXPECT_FALSE(m->hasPrevWindow());
  EXPECT_FALSE(m->screenContainer->locked());
  EXPECT_EQ(m->windowContainer->numChildren(), 0u);
  frames(30);
  take();

  m->showWindowByName("C");
  c->closeWindow();
  EXPECT_EQ(take(), (Log{"showWindow:C", "windowShowed:C", "hideWindow:C", "windowHidden:C"}));
  EXPECT_EQ(m->currentWindow(), nullptr);
}

// A request for the current window while it hides (the pause button pressed again during the
// pause window's hide) shows it again once the hide has completed.
TEST_F(WindowStackTest, AWindowAskedForWhileItHidesShowsAgain) {
  auto* a = screen<TestWindow>(m, "A", 0, 5);
  m->showWindowByName("A");
  a->closeWindow();
  ASSERT_TRUE(a->isHiding);
  watch(m);
  main->openWindow("A");
  frames(5);
  EXPECT_EQ(take(), (Log{"windowHidden:A", "showWindow:A", "windowShowed:A"}));
  EXPECT_EQ(m->currentWindow(), a);
}

// The game-over window changes to the levels screen from a once-callback on its own hidden notice.
TEST_F(WindowStackTest, WindowThatHidItselfCanStillChangeTheScreen) {
  auto* over = screen<TestWindow>(m, "gameOver", 0, 4);
  screen<TestScreen>(m, "Levels");
  m->showWindowByName("gameOver");
  over->onWindowHidden().addOnce(tavik::TK_Signal<const WindowRecord&>::Callback::closure(
      [over](const WindowRecord&) { over->changeScreen("Levels"); }));
  over->closeWindow();
  frames(4);
  EXPECT_EQ(m->currentScreen()->name(), "Levels");
  EXPECT_EQ(m->currentWindow(), nullptr);
}

// The stack is bypassed by showWindow, which puts the window on top at once.
TEST_F(WindowStackTest, ShowWindowBypassesTheStack) {
  auto* a = screen<TestWindow>(m, "A");
  auto* b = screen<TestWindow>(m, "B");
  m->showWindowByName("A");
  m->showWindow(b);
  EXPECT_EQ(m->currentWindow(), b);
  EXPECT_EQ(m->windowContainer->children(), (std::vector<TK_View*>{a, b}));
  EXPECT_FALSE(m->hasPrevWindow());
}

}  // namespace
}  // namespace screens_test
