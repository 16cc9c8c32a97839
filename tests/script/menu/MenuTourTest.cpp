// The whole game played through its menus with synthetic clicks and keys.
#include "MenuFixture.h"
#include "script/menu/components/buttons/LevelButton.h"
#include "script/menu/screens/LevelsScreen.h"
#include "script/menu/screens/MainScreen.h"
#include "script/menu/windows/CompleteWindow.h"
#include "script/menu/windows/GameMenuWindow.h"
#include "script/menu/windows/GameOverWindow.h"
#include "script/menu/windows/SettingsWindow.h"
#include "script/menu/gui/PauseButton.h"
#include "script/gameplay/GameGUI.h"
#include "script/menu/components/buttons/WindowCloseButton.h"
#include "script/menu/components/buttons/SwitchButton.h"
#include "script/objects/characters/Hero.h"
#include "script/objects/gear/Exit.h"

namespace menus {
namespace {

// Plays the game once through clicks and held keys, from the main screen to the settings, a level,
// the pause window, the exit and back to the levels, with a screenshot at each stop. It checks no
// pixels: a step fails only when the expected screen or window does not come in time. RIGHT and UP
// are the key codes of the arrow keys that move the hero and take him out of the level.
constexpr int RIGHT = 39;
constexpr int UP = 38;

class MenuTour : public MenuRun {};

TEST_F(MenuTour, Shots) {
  options.levelDocuments[1] = fixtureLevel("flow_exit.xml");
  start();
  ASSERT_GT(framesUntil([&] { return settled(); }), 0);
  frames(30);
  shot("main");
  ASSERT_TRUE(click(sm()->mainScreen->btnSettings));
  ASSERT_GT(framesUntil([&] { return windowShown(); }), 0);
  shot("settings");
  ASSERT_TRUE(click(sm()->settingsWindow->btnClose));
  ASSERT_GT(framesUntil([&] { return settled(); }), 0);
  ASSERT_TRUE(click(sm()->mainScreen->btnStartGame));
  ASSERT_GT(framesUntil([&] { return screen() == "Levels" && settled(); }), 0);
  frames(30);
  shot("levels");
  ASSERT_TRUE(click(sm()->levelsScreen->levelButton(1)));
  ASSERT_GT(framesUntil([&] { return screen() == "Game" && settled(); }), 0);
  frames(30);
  shot("game");
  ASSERT_TRUE(click(game()->gui->btnPause));
  ASSERT_GT(framesUntil([&] { return windowShown(); }), 0);
  shot("pause");
  ASSERT_TRUE(click(sm()->gameMenuWindow->buttons[4]));
  ASSERT_GT(framesUntil([&] { return window() == "settings" && windowShown(); }), 0);
  // The music stays off from here to the end of the tour.
  ASSERT_TRUE(click(sm()->settingsWindow->btnMusic));
  frames(20);
  shot("settings_over_pause");
  ASSERT_TRUE(click(sm()->settingsWindow->btnClose));
  ASSERT_GT(framesUntil([&] { return window() == "gameMenu" && windowShown(); }), 0);
  ASSERT_TRUE(click(sm()->gameMenuWindow->buttons[0]));
  ASSERT_GT(framesUntil([&] { return settled(); }), 0);
  keyDown(RIGHT);
  // The key is held until the hero is less than 10 short of the exit: with the exit at x 500, he
  // is let go once past 490.
  ASSERT_GT(framesUntil([&] { return script::Hero::getInstance()->x() > game()->exit()->x() - 10; }), 0);
  keyUp(RIGHT);
  frames(20);
  // Standing at the exit is not enough here; UP is held until the level counts as completed and
  // released only then.
  keyDown(UP);
  ASSERT_GT(framesUntil([&] { return game()->levelCompleted(); }, 60), 0);
  keyUp(UP);
  ASSERT_GT(framesUntil([&] { return window() == "complete" && windowShown(); }, 600), 0);
  frames(80);
  shot("complete");
  ASSERT_TRUE(click(sm()->completeWindow->btnLevels));
  ASSERT_GT(framesUntil([&] { return screen() == "Levels" && settled(); }), 0);
  frames(30);
  shot("levels_after");
}

}  // namespace
}  // namespace menus
