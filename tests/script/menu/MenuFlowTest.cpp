// The game played end to end through its menus, by synthetic clicks and keys: a level won and
// rated, paused, resumed and restarted, a level lost to game over and restarted, and the settings
// kept across a restart of the program.
#include "../FlowFixture.h"
#include "MenuFixture.h"
#include "runtime/Application.h"
#include "runtime/SharedObject.h"
#include "script/gameplay/GameGUI.h"
#include "script/gameplay/Walkthrough.h"
#include "script/menu/components/BitmapText.h"
#include "script/menu/components/buttons/LevelButton.h"
#include "script/menu/components/buttons/SwitchButton.h"
#include "script/menu/components/buttons/WindowCloseButton.h"
#include "script/menu/gui/PauseButton.h"
#include "script/menu/screens/LevelsScreen.h"
#include "script/menu/screens/MainScreen.h"
#include "script/menu/windows/CompleteWindow.h"
#include "script/menu/windows/GameMenuWindow.h"
#include "script/menu/windows/GameOverWindow.h"
#include "script/menu/windows/SettingsWindow.h"
#include "script/objects/characters/Hero.h"
#include "script/objects/gear/Exit.h"
#include "tavik/platform/progress/TK_GameProgress.h"

namespace menus {
namespace {

constexpr int KEY_RIGHT = 39;
constexpr int KEY_ESCAPE = 27;

// The hero above a spike in the floor: it dies at every landing.
const std::string kSpikesLevel = flow::room(flow::object("Hero", 315, 250),
                                            {"*", "*", "*", "*", "*", "*", "Cba Cba Cba Cba Eba Cba Cba Cba Cba Cba"});

class MenuFlow : public MenuRun {
 protected:
  void SetUp() override {
    MenuRun::SetUp();
    options.levelDocuments[1] = fixtureLevel("flow_exit.xml");
    options.levelDocuments[2] = kSpikesLevel;
  }
  // Clicks the view and waits until the screen is current and settled.
  void clickTo(const tavik::TK_View* button, const std::string& next) {
    ASSERT_TRUE(click(button));
    ASSERT_GT(framesUntil([&] { return screen() == next && settled(); }), 0) << "to " << next;
  }
  void clickToWindow(const tavik::TK_View* button, const std::string& next) {
    ASSERT_TRUE(click(button));
    ASSERT_GT(framesUntil([&] { return window() == next && windowShown(); }), 0) << "to " << next;
  }
  script::LevelButton* levelButton(std::uint32_t n) const { return sm()->levelsScreen->levelButton(n); }
  int stars(std::uint32_t n) const {
    const script::LevelButton* b = levelButton(n);
    return b->starL->visible() + b->starC->visible() + b->starR->visible();
  }
};

TEST_F(MenuFlow, ALevelIsPlayedPausedRestartedAndWonAndTheLevelsScreenShowsItsStars) {
  start();
  ASSERT_GT(framesUntil([&] { return settled(); }), 0);
  EXPECT_EQ(screen(), "Main");
  clickTo(sm()->mainScreen->btnStartGame, "Levels");
  EXPECT_TRUE(levelButton(1)->enabled());
  EXPECT_FALSE(levelButton(2)->enabled());
  EXPECT_EQ(stars(1), 0);

  clickTo(levelButton(1), "Game");
  ASSERT_TRUE(game()->levelOpen());
  EXPECT_TRUE(game()->running());

  // Pause and resume with the HUD's button and the pause window.
  clickToWindow(game()->gui->btnPause, "gameMenu");
  EXPECT_FALSE(game()->running());
  EXPECT_EQ(sm()->gameMenuWindow->fldLevel->value(), 1);
  frames(60);
  EXPECT_EQ(game()->timeElapsed, 0u) << "the level's clock stops while paused";
  ASSERT_TRUE(click(sm()->gameMenuWindow->buttons[0]));
  ASSERT_GT(framesUntil([&] { return game()->running(); }), 0);
  ASSERT_GT(framesUntil([&] { return settled(); }), 0) << "the window hides over the running level";

  // Restart from the pause window (opened with Escape this time).
  keyDown(KEY_RIGHT);
  ASSERT_GT(framesUntil([&] { return game()->starsCollected == 1; }), 0) << "the first star is on the way";
  keyUp(KEY_RIGHT);
  key(KEY_ESCAPE);
  ASSERT_GT(framesUntil([&] { return window() == "gameMenu" && windowShown(); }), 0);
  ASSERT_TRUE(click(sm()->gameMenuWindow->buttons[2]));
  ASSERT_GT(framesUntil([&] { return sm()->currentFader() != nullptr; }), 0);
  ASSERT_GT(framesUntil([&] { return settled(); }), 0);
  EXPECT_TRUE(game()->running());
  EXPECT_EQ(game()->starsCollected, 0u) << "restarted";
  EXPECT_EQ(game()->timeElapsed, 0u);

  // Won: the complete window rates it and shows its stars.
  ASSERT_TRUE(reachExit());
  ASSERT_GT(framesUntil([&] { return window() == "complete" && windowShown(); }, 600), 0);
  EXPECT_EQ(sm()->completeWindow->starsEarned, 3u);
  EXPECT_EQ(sm()->completeWindow->starsCounter, 3u);
  for (tavik::TK_SpriteView* star : sm()->completeWindow->starViews) EXPECT_NEAR(star->scale(), 1, 1e-9);
  EXPECT_EQ(sm()->completeWindow->fldStars->text(), "2/2");
  EXPECT_EQ(sm()->completeWindow->fldHearts->text(), "3/3");

  clickTo(sm()->completeWindow->btnLevels, "Levels");
  EXPECT_EQ(stars(1), 3);
  EXPECT_TRUE(levelButton(2)->enabled()) << "level 2 opens";
  EXPECT_FALSE(levelButton(3)->enabled());
  EXPECT_EQ(manager()->gameScore->getLevel(1)->stars, 3);
}

// Level 1 as the game holds it, played by its walkthrough once the level button is clicked.
TEST_F(MenuFlow, LevelOneIsWonByItsWalkthroughAndTheLevelsScreenShowsItsStarsAndTreasure) {
  options.levelDocuments.erase(1);
  options.walkthrough = std::string(script::Walkthrough::getLevel(1));
  ASSERT_FALSE(options.walkthrough.empty());
  start();
  ASSERT_GT(framesUntil([&] { return settled(); }), 0);
  clickTo(sm()->mainScreen->btnStartGame, "Levels");
  clickTo(levelButton(1), "Game");
  ASSERT_GT(framesUntil([&] { return window() == "complete" && windowShown(); }, 3000), 0);
  EXPECT_EQ(sm()->completeWindow->starsEarned, 3u);
  EXPECT_EQ(sm()->completeWindow->fldStars->text(), "5/5");
  EXPECT_TRUE(sm()->completeWindow->leftBays->visible()) << "the treasure was taken";
  clickTo(sm()->completeWindow->btnLevels, "Levels");
  EXPECT_EQ(stars(1), 3);
  EXPECT_TRUE(levelButton(1)->bays->visible());
  EXPECT_TRUE(levelButton(2)->enabled());
  EXPECT_EQ(manager()->gameScore->getLevel(1)->score, 1300);
}

TEST_F(MenuFlow, ADeathWithNoHeartLeftOpensGameOverAndItsRestartPlaysTheLevelAgain) {
  start();
  manager()->gameScore->saveScore(2, 30, 200, 1);
  ASSERT_GT(framesUntil([&] { return settled(); }), 0);
  clickTo(sm()->mainScreen->btnStartGame, "Levels");
  EXPECT_EQ(stars(1), 2);
  ASSERT_TRUE(levelButton(2)->enabled());
  clickTo(levelButton(2), "Game");
  ASSERT_GT(framesUntil([&] { return window() == "gameOver" && windowShown(); }, 1500), 0);
  EXPECT_EQ(game()->healthAmount, 0);
  EXPECT_FALSE(game()->running());
  ASSERT_TRUE(click(sm()->gameOverWindow->btnRestart));
  ASSERT_GT(framesUntil([&] { return sm()->currentFader() != nullptr; }), 0);
  ASSERT_GT(framesUntil([&] { return settled(); }), 0);
  EXPECT_EQ(screen(), "Game");
  EXPECT_TRUE(game()->running());
  EXPECT_EQ(game()->healthAmount, 3) << "the level starts again with every heart";
}

TEST_F(MenuFlow, TheSettingsSwitchesSurviveARestartOfTheProgram) {
  start();
  ASSERT_GT(framesUntil([&] { return settled(); }), 0);
  ASSERT_TRUE(tavik::TK_SoundPlayer::enabled());
  ASSERT_TRUE(tavik::TK_MusicPlayer::enabled());
  clickToWindow(sm()->mainScreen->btnSettings, "settings");
  ASSERT_TRUE(click(sm()->settingsWindow->btnSound));
  frames(script::GameButton::TWEEN_TIME * 2);
  ASSERT_TRUE(click(sm()->settingsWindow->btnMusic));
  frames(script::GameButton::TWEEN_TIME * 2);
  EXPECT_FALSE(tavik::TK_SoundPlayer::enabled());
  EXPECT_FALSE(tavik::TK_MusicPlayer::enabled());
  EXPECT_FALSE(sm()->settingsWindow->btnSound->enabled());
  ASSERT_TRUE(click(sm()->settingsWindow->btnClose));
  ASSERT_GT(framesUntil([&] { return settled(); }), 0);
  clickTo(sm()->mainScreen->btnStartGame, "Levels");  // the change saves the progress

  restartProgram();
  ASSERT_GT(framesUntil([&] { return settled(); }), 0);
  EXPECT_FALSE(tavik::TK_SoundPlayer::enabled());
  EXPECT_FALSE(tavik::TK_MusicPlayer::enabled());
  clickToWindow(sm()->mainScreen->btnSettings, "settings");
  EXPECT_FALSE(sm()->settingsWindow->btnSound->enabled());
  EXPECT_FALSE(sm()->settingsWindow->btnMusic->enabled());
  EXPECT_TRUE(sm()->settingsWindow->btnSound->disableLine->visible());
}

// A level won reaches the save slot when the complete window opens, not at the next screen
// change: a program killed on that window starts again with the level solved and its stars.
TEST_F(MenuFlow, AWonLevelIsSavedWhenTheCompleteWindowOpens) {
  start();
  ASSERT_GT(framesUntil([&] { return settled(); }), 0);
  clickTo(sm()->mainScreen->btnStartGame, "Levels");
  clickTo(levelButton(1), "Game");
  ASSERT_TRUE(reachExit());
  ASSERT_GT(framesUntil([&] { return window() == "complete" && windowShown(); }, 600), 0);
  const std::int32_t earned = static_cast<std::int32_t>(sm()->completeWindow->starsEarned);
  ASSERT_GT(earned, 0);

  restartProgram();  // no quit, no screen change
  ASSERT_GT(framesUntil([&] { return settled(); }), 0);
  ASSERT_TRUE(manager()->gameScore->getLevel(1));
  EXPECT_TRUE(manager()->gameScore->getLevel(1)->solved);
  EXPECT_EQ(manager()->gameScore->getLevel(1)->stars, earned);
  clickTo(sm()->mainScreen->btnStartGame, "Levels");
  EXPECT_EQ(stars(1), earned);
  EXPECT_TRUE(levelButton(2)->enabled());
}

// Quitting saves the slot with the switches as they stand: one turned off in the settings window
// just before the quit is off at the next start.
TEST_F(MenuFlow, ASwitchChangedJustBeforeQuittingIsKept) {
  start();
  ASSERT_GT(framesUntil([&] { return settled(); }), 0);
  clickToWindow(sm()->mainScreen->btnSettings, "settings");
  ASSERT_TRUE(click(sm()->settingsWindow->btnMusic));
  frames(script::GameButton::TWEEN_TIME * 2);
  ASSERT_FALSE(tavik::TK_MusicPlayer::enabled());
  runtime::Application::instance().quit();

  restartProgram();
  ASSERT_GT(framesUntil([&] { return settled(); }), 0);
  EXPECT_FALSE(tavik::TK_MusicPlayer::enabled());
  EXPECT_TRUE(tavik::TK_SoundPlayer::enabled());
}

}  // namespace
}  // namespace menus
