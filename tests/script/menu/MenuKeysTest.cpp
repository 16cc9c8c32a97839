// The level keys (Space, Escape, R) and the menu buttons used while a screen change or a window
// change is under way: each window or screen acts once, and nothing leaves the level paused with
// no window to resume it or brings back a window nobody asked for.
#include "../FlowFixture.h"
#include "MenuFixture.h"
#include "script/menu/components/buttons/LevelButton.h"
#include "script/menu/screens/LevelsScreen.h"
#include "script/menu/screens/MainScreen.h"
#include "script/Settings.h"
#include "script/gameplay/GameGUI.h"
#include "script/menu/gui/PauseButton.h"
#include "script/menu/screens/GameScreen.h"
#include "script/menu/windows/CompleteWindow.h"
#include "script/menu/windows/GameMenuWindow.h"
#include "script/menu/windows/SettingsWindow.h"

namespace menus {
namespace {

constexpr int KEY_R = 82;
constexpr int KEY_ESCAPE = 27;
constexpr int KEY_SPACE = 32;

// The hero above a spike in the floor: it dies at every landing.
const std::string kSpikesLevel = flow::room(flow::object("Hero", 315, 250),
                                            {"*", "*", "*", "*", "*", "*", "Cba Cba Cba Cba Eba Cba Cba Cba Cba Cba"});

class MenuKeys : public MenuRun {
 protected:
  void SetUp() override {
    MenuRun::SetUp();
    options.levelDocuments[1] = fixtureLevel("flow_exit.xml");
    options.levelDocuments[2] = kSpikesLevel;
  }
  // The program started (again, after the first time), then from the main screen to level n
  // running, through the levels screen.
  void openLevel(std::uint32_t n) {
    if (stage) {
      restartProgram();
    } else {
      start();
    }
    if (n > 1) manager()->gameScore->saveScore(2, 30, 200, n - 1);
    ASSERT_GT(framesUntil([&] { return settled(); }), 0);
    ASSERT_TRUE(click(sm()->mainScreen->btnStartGame));
    ASSERT_GT(framesUntil([&] { return screen() == "Levels" && settled(); }), 0);
    ASSERT_TRUE(click(sm()->levelsScreen->levelButton(n)));
    ASSERT_GT(framesUntil([&] { return screen() == "Game" && settled(); }), 0);
  }
  int sdkCalls(const std::string& operation, std::size_t from) const {
    int n = 0;
    for (std::size_t i = from; i < sdk.calls.size(); ++i) n += sdk.calls[i].operation == operation;
    return n;
  }
};

// A second Space, in the same frame or while the fade to the next level runs, is not a second
// "next level": the player lands on level 2, not on the locked level 3.
TEST_F(MenuKeys, SpaceTwiceInTheCompleteWindowGoesOnOneLevel) {
  for (int gap : {0, 2, 15}) {
    SCOPED_TRACE("frames between the presses: " + std::to_string(gap));
    openLevel(1);
    ASSERT_TRUE(reachExit());
    ASSERT_GT(framesUntil([&] { return window() == "complete" && windowShown(); }, 600), 0);
    const std::size_t before = sdk.calls.size();
    key(KEY_SPACE);
    frames(gap);
    key(KEY_SPACE);
    ASSERT_GT(framesUntil([&] { return settled() && game()->running(); }), 0);
    EXPECT_EQ(manager()->levelNumber, 2u);
    EXPECT_EQ(sdkCalls("levelStarted", before), 1);
  }
}

TEST_F(MenuKeys, SpaceTwiceInTheGameOverWindowRestartsOnce) {
  openLevel(2);
  ASSERT_GT(framesUntil([&] { return window() == "gameOver" && windowShown(); }, 1500), 0);
  const std::size_t before = sdk.calls.size();
  key(KEY_SPACE);
  frames(2);
  key(KEY_SPACE);
  ASSERT_GT(framesUntil([&] { return settled() && game()->running(); }), 0);
  EXPECT_EQ(manager()->levelNumber, 2u);
  EXPECT_EQ(sdkCalls("levelStarted", before), 1);
  EXPECT_EQ(sdkCalls("levelEnded", before), 1);
}

// Space in the complete window once its levels button has closed it does not start a level.
TEST_F(MenuKeys, SpaceAfterTheLevelsButtonOfTheCompleteWindowIsIgnored) {
  openLevel(1);
  ASSERT_TRUE(reachExit());
  ASSERT_GT(framesUntil([&] { return window() == "complete" && windowShown(); }, 600), 0);
  ASSERT_TRUE(click(sm()->completeWindow->btnLevels));
  ASSERT_GT(framesUntil([&] { return sm()->completeWindow->isHiding; }), 0);
  key(KEY_SPACE);
  ASSERT_GT(framesUntil([&] { return screen() == "Levels" && settled(); }), 0);
  frames(60);
  EXPECT_EQ(screen(), "Levels");
}

// Escape while a fade covers the level does what a click on the covered pause button does:
// nothing. A pause window opened there would be cleared at the fade's middle and leave the level
// paused with nothing on screen to resume it.
TEST_F(MenuKeys, EscapeDuringAFadeOfTheLevelIsIgnored) {
  struct Case {
    const char* fade;
    std::uint32_t level;
    bool pressR;  // the restart fade; else the respawn fade after a death
  };
  for (const Case& c : {Case{"restart", 1, true}, Case{"respawn", 2, false}}) {
    SCOPED_TRACE(c.fade);
    openLevel(c.level);
    if (c.pressR) key(KEY_R);
    ASSERT_GT(framesUntil([&] { return sm()->currentFader() != nullptr; }, 600), 0);
    for (int half = 0; half < 2; ++half) {
      frames(script::Settings::FADE_TIME / 2);
      key(KEY_ESCAPE);
    }
    ASSERT_GT(framesUntil([&] { return !sm()->currentFader(); }), 0);
    frames(10);
    EXPECT_TRUE(game()->running());
    EXPECT_EQ(window(), "");
    key(KEY_ESCAPE);
    ASSERT_GT(framesUntil([&] { return window() == "gameMenu" && windowShown(); }), 0) << "Escape works again";
    EXPECT_FALSE(game()->running());
  }
}

// A key pressed while a button of the complete window is inside its push (pressed, not yet
// triggered) does nothing: the button's action is the window's one action. Otherwise the level
// would change twice, into a level that is still locked.
TEST_F(MenuKeys, AKeyDuringTheCompleteWindowsButtonPushIsIgnored) {
  struct Case {
    const char* what;
    bool next;  // the next button, else the restart button
    int key;
    std::uint32_t level;  // where the player lands
  };
  for (const Case& c : {Case{"next, then Space", true, KEY_SPACE, 2}, Case{"restart, then Space", false, KEY_SPACE, 1},
                        Case{"next, then R", true, KEY_R, 2}}) {
    SCOPED_TRACE(c.what);
    openLevel(1);
    ASSERT_TRUE(reachExit());
    ASSERT_GT(framesUntil([&] { return window() == "complete" && windowShown(); }, 600), 0);
    const std::size_t before = sdk.calls.size();
    ASSERT_TRUE(click(c.next ? sm()->completeWindow->btnNext : sm()->completeWindow->btnRestart));
    frames(3);
    key(c.key);
    ASSERT_GT(framesUntil([&] { return settled() && game()->running(); }), 0);
    frames(60);
    EXPECT_TRUE(settled());
    EXPECT_EQ(manager()->levelNumber, c.level);
    EXPECT_EQ(sdkCalls("levelStarted", before), 1);
  }
}

// A restart with the settings window open over the pause window leaves no window waiting to
// come back: a later pause and resume ends with the level running and no window.
TEST_F(MenuKeys, ARestartFromTheSettingsWindowLeavesNoWindowToComeBack) {
  openLevel(1);
  key(KEY_ESCAPE);
  ASSERT_GT(framesUntil([&] { return window() == "gameMenu" && windowShown(); }), 0);
  ASSERT_TRUE(click(sm()->gameMenuWindow->buttons[4]));  // settings
  ASSERT_GT(framesUntil([&] { return window() == "settings" && windowShown(); }), 0);
  key(KEY_R);
  ASSERT_GT(framesUntil([&] { return settled() && game()->running(); }), 0);
  EXPECT_FALSE(sm()->hasPrevWindow());

  key(KEY_ESCAPE);
  ASSERT_GT(framesUntil([&] { return window() == "gameMenu" && windowShown(); }), 0);
  key(KEY_ESCAPE);
  ASSERT_GT(framesUntil([&] { return settled(); }), 0);
  frames(90);
  EXPECT_EQ(window(), "");
  EXPECT_TRUE(game()->running());
}

// On the levels screen a level button pressed while the back button is inside its push starts the
// level, and the back button's request that follows is dropped: the screen has already asked for
// its change. The level comes through the fade, with no stop on "Main".
TEST_F(MenuKeys, ALevelButtonDuringTheBackButtonsPushStartsTheLevelAndNothingElse) {
  start();
  ASSERT_GT(framesUntil([&] { return settled(); }), 0);
  ASSERT_TRUE(click(sm()->mainScreen->btnStartGame));
  ASSERT_GT(framesUntil([&] { return screen() == "Levels" && settled(); }), 0);
  std::vector<std::string> shown;
  bool faded = false;
  auto onShown = tavik::TK_Signal<const tavik::ScreenRecord&>::Callback::closure(
      [&](const tavik::ScreenRecord& r) { shown.push_back(r.screen->name()); });
  sm()->onShowScreen().add(onShown);
  ASSERT_TRUE(click(sm()->levelsScreen->btnBack));
  frames(3);
  click(sm()->levelsScreen->levelButton(1));
  ASSERT_GT(framesUntil([&] {
              faded = faded || sm()->currentFader() != nullptr;
              return screen() == "Game" && settled();
            }),
            0);
  frames(60);
  sm()->onShowScreen().remove(onShown);
  EXPECT_EQ(shown, std::vector<std::string>{"Game"});
  EXPECT_TRUE(faded);
  EXPECT_EQ(screen(), "Game");
  EXPECT_TRUE(game()->running());
}

// The pause button of the HUD pressed while the pause window is still hiding after a resume shows
// the pause window again: the game is never left paused with nothing on screen.
TEST_F(MenuKeys, PausingWhileThePauseWindowHidesShowsItAgain) {
  openLevel(1);
  key(KEY_ESCAPE);
  ASSERT_GT(framesUntil([&] { return window() == "gameMenu" && windowShown(); }), 0);
  ASSERT_TRUE(click(sm()->gameMenuWindow->buttons[0]));  // resume
  ASSERT_GT(framesUntil([&] { return sm()->gameMenuWindow->isHiding; }), 0);
  // The dim layer over the level fades out first; the window is still on its way out.
  const tavik::TK_View* pause = game()->gui->btnPause;
  ASSERT_GT(framesUntil([&] { return reaches(pause, centreOf(pause)); }, 30), 0);
  ASSERT_TRUE(sm()->gameMenuWindow->isHiding);
  ASSERT_TRUE(click(game()->gui->btnPause));
  ASSERT_GT(framesUntil([&] { return window() == "gameMenu" && windowShown(); }), 0);
  EXPECT_FALSE(game()->running());
  key(KEY_ESCAPE);
  ASSERT_GT(framesUntil([&] { return settled(); }), 0);
  EXPECT_TRUE(game()->running());
}

}  // namespace
}  // namespace menus
