// Every screen and window drawn as the player sees it, kept as a screenshot (in the test's
// temporary folder, "menu_screens") and probed at a few pixels, so that a blank or missing picture
// is caught.
#include <functional>

#include "MenuFixture.h"
#include "script/gameplay/GameGUI.h"
#include "script/menu/components/BitmapText.h"
#include "script/menu/components/buttons/ArrowButton.h"
#include "script/menu/components/buttons/LevelButton.h"
#include "script/menu/components/buttons/SwitchButton.h"
#include "script/menu/components/buttons/WindowCloseButton.h"
#include "script/menu/gui/HealthBar.h"
#include "script/menu/gui/PauseButton.h"
#include "script/menu/gui/StarsBar.h"
#include "script/menu/gui/TimeBar.h"
#include "script/menu/screens/LevelsScreen.h"
#include "script/menu/screens/MainScreen.h"
#include "script/menu/sunny/HappyHero.h"
#include "script/menu/sunny/SadHero.h"
#include "script/menu/windows/CompleteWindow.h"
#include "script/menu/windows/GameMenuWindow.h"
#include "script/menu/windows/GameOverWindow.h"
#include "script/menu/windows/SettingsWindow.h"
#include "script/objects/characters/Hero.h"
#include "script/objects/gear/Exit.h"
#include "../FlowFixture.h"
#include "tavik/platform/layouts/TK_ViewLayoutH.h"

namespace menus {
namespace {

using Check = std::function<bool(const Rgb&)>;
// Plays one run from the main screen through the settings, both level pages, a won level with its
// pause window and a lost level, and samples the picture at each stop. The Check predicates are
// loose colour ranges rather than exact values. MenuScreens applies them in three ways: at an
// offset from a view's middle, along a view's middle row, or at a fixed stage point. It is one
// long test whose steps build on each other: level 2 can be entered only because level 1 was won
// before.
const Check kGreen = [](const Rgb& c) { return c.greenish() && c.g > 0x90; };
// The upper limit on blue keeps plain white from passing as parchment.
const Check kParchment = [](const Rgb& c) { return c.r > 0xF0 && c.g > 0xD0 && c.b > 0x90 && c.b < 0xE8; };
const Check kWood = [](const Rgb& c) { return c.r > 0x90 && c.g > 0x50 && c.g < 0xB8 && c.b < 0x80; };
const Check kGold = [](const Rgb& c) { return c.yellowish(); };
const Check kBlue = [](const Rgb& c) { return c.blueish(); };
const Check kRed = [](const Rgb& c) { return c.r > 0xC0 && c.g < 0x70 && c.b < 0x70; };
// Channels may differ a little, with more room between green and blue: (0x90, 0x98, 0xB0) passes
// with differences of 0x08 and 0x18. The floor on red keeps out black and dark shades.
const Check kGrey = [](const Rgb& c) { return std::abs(c.r - c.g) < 0x18 && std::abs(c.g - c.b) < 0x20 && c.r > 0x80; };

class MenuScreens : public MenuRun {
 protected:
  // The pixel at the view's middle plus (dx, dy) passes the check.
  void probe(const char* what, const tavik::TK_View* view, double dx, double dy, const Check& check) {
    // The offsets are added to a point on the stage. They let a probe step aside from an icon or
    // caption in the middle and hit the plain colour of the button around it.
    runtime::Point p = centreOf(view);
    Rgb c = pixel(static_cast<int>(p.x + dx), static_cast<int>(p.y + dy));
    // A miss does not stop the test, so one run reports every wrong spot it comes to, with the
    // colour found there.
    EXPECT_TRUE(check(c)) << what << " at (" << p.x + dx << ", " << p.y + dy << "): " << c.hex();
  }
  // Some pixel of the view's middle row passes the check (texts, whose glyphs have gaps).
  void probeAny(const char* what, const tavik::TK_View* view, const Check& check) {
    // The bounds are asked for in stage space because pixel() reads stage coordinates.
    runtime::Rectangle r = view->bmdView->getBounds(stage.get());
    // The scan goes from left to right and ends at the first pixel that passes. A view of no width
    // gives no pixel to try and so falls through to the failure.
    for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x)
      if (check(pixel(x, static_cast<int>(r.y + r.height / 2)))) return;
    ADD_FAILURE() << what << ": no pixel of its middle row, (" << r.x << ", " << r.y << ", " << r.width << " x "
                  << r.height << ")";
  }
  void probeAt(const char* what, int x, int y, const Check& check) {
    Rgb c = pixel(x, y);
    EXPECT_TRUE(check(c)) << what << " at (" << x << ", " << y << "): " << c.hex();
  }
};

TEST_F(MenuScreens, EveryScreenAndWindowIsDrawnWhole) {
  // The level documents are put into the options before start(), as the game is started with them.
  options.levelDocuments[1] = fixtureLevel("flow_exit.xml");
  // Level 2 has to be lost with no key pressed, since the end of the test only enters it and waits
  // for the game-over window. Six rows are "*" and the seventh names ten cells, of which the
  // fifth, Eba, differs from the others.
  options.levelDocuments[2] = flow::room(flow::object("Hero", 315, 250),
                                         {"*", "*", "*", "*", "*", "*", "Cba Cba Cba Cba Eba Cba Cba Cba Cba Cba"});
  start();
  ASSERT_GT(framesUntil([&] { return settled(); }), 0);
  frames(30);
  shot("main");
  {
    const script::MainScreen* s = sm()->mainScreen;
    probe("play button", s->btnStartGame, -30, 30, kGreen);
    probe("more games button", s->btnMoreGames, -22, 22, kGreen);
    probe("settings button", s->btnSettings, -22, 22, kGreen);
    probe("hero figure", s->hero, 0, -45, kGold);
    probe("first title word", s->leftWord, -62, 5, kGold);
    probe("second title word", s->rightWord, -80, 0, kGreen);
  }

  ASSERT_TRUE(click(sm()->mainScreen->btnSettings));
  ASSERT_GT(framesUntil([&] { return windowShown(); }), 0);
  shot("settings");
  {
    const script::SettingsWindow* w = sm()->settingsWindow;
    // The panel and its frame are one background picture, probed 80 below its middle for the paper
    // and 102 above it for the wooden edge.
    probe("settings panel", w->background, 0, 80, kParchment);
    probe("settings frame", w->background, 0, -102, kWood);
    probe("sound switch", w->btnSound, -22, 22, kGreen);
    probe("music switch", w->btnMusic, -22, 22, kGreen);
    probe("close button", w->btnClose, -12, -2, kRed);
  }
  ASSERT_TRUE(click(sm()->settingsWindow->btnClose));
  ASSERT_GT(framesUntil([&] { return settled(); }), 0);

  ASSERT_TRUE(click(sm()->mainScreen->btnStartGame));
  ASSERT_GT(framesUntil([&] { return screen() == "Levels" && settled(); }), 0);
  frames(30);
  shot("levels");
  {
    const script::LevelsScreen* s = sm()->levelsScreen;
    probe("levels board", s->background, 0, -186, kWood);
    probe("open level", s->levelButton(1)->button, -20, 20, kGreen);
    // The digits have gaps, so the middle pixel may miss them; any nearly white pixel in the row
    // will do.
    probeAny("its number", s->levelButton(1)->digitText, [](const Rgb& c) { return c.r > 0xE0 && c.g > 0xE0 && c.b > 0xE0; });
    // Nothing has been won yet in this run, so only level 1 is open. The same spot on this button
    // is probed again after the win and must then be green.
    probe("locked level", s->levelButton(2)->button, -20, 20, kGrey);
    probe("its lock", s->levelButton(2)->lockIcon, 0, 15, kGold);
    probe("star slots", s->levelButton(1)->slots, 0, 3, [](const Rgb& c) { return c.r > 0x60 && c.r < 0xC0 && c.b < 0x70; });
    probe("next page arrow", s->btnRight, -20, 16, [](const Rgb& c) { return c.r > 0xE0 && c.g > 0x60 && c.b < 0x60; });
    // The first page is showing, so the previous arrow is disabled and grey while the next one
    // keeps its orange.
    probe("previous page arrow", s->btnLeft, 20, 16, kGrey);
    probe("back button", s->btnBack, -14, 14, kGreen);
  }
  ASSERT_TRUE(click(sm()->levelsScreen->btnRight));
  // The index changes while the buttons of the new page are still popping in. Waiting for the
  // tweener as well makes sure the pixels are read from full-sized buttons.
  ASSERT_GT(framesUntil([&] { return sm()->levelsScreen->currentIndex == 1 && sm()->levelsScreen->tweenerIsEmpty(); }), 0);
  shot("levels_page_2");
  probe("level 16", sm()->levelsScreen->levelButton(16)->button, -20, 20, kGrey);
  // The button of level 1 is on the first page, so that page must be back before the click on it.
  // The screen also keeps its page between visits, and later steps use this page again.
  ASSERT_TRUE(click(sm()->levelsScreen->btnLeft));
  ASSERT_GT(framesUntil([&] { return sm()->levelsScreen->currentIndex == 0 && sm()->levelsScreen->tweenerIsEmpty(); }), 0);

  ASSERT_TRUE(click(sm()->levelsScreen->levelButton(1)));
  ASSERT_GT(framesUntil([&] { return screen() == "Game" && settled(); }), 0);
  frames(30);
  shot("game");
  {
    const script::GameGUI* gui = game()->gui;
    probe("pause button", gui->btnPause, -14, 12, [](const Rgb& c) { return c.r > 0xD0 && c.g > 0x60 && c.b < 0x50; });
    // Red at both ends of the row means that no heart has been lost at the start.
    probe("first heart", gui->healthBar->hearts[0], 0, -2, kRed);
    probe("last heart", gui->healthBar->hearts[2], 0, -2, kRed);
    probe("clock", gui->timeBar->clockIcon, 0, 9, [](const Rgb& c) { return c.r > 0xC0 && c.g > 0xC0 && c.b > 0xC0; });
    probe("time fill", gui->timeBar->bar, -40, 0, kBlue);
    probeAny("time left", gui->timeBar->textField, [](const Rgb& c) { return c.r > 0xB0 && c.g > 0xE0 && c.b > 0xF0; });
    probe("star icon", gui->starsBar->starIcon, 0, 0, kGold);
    probeAny("stars counter", gui->starsBar->textField, [](const Rgb& c) { return c.r > 0xC0 && c.g > 0x70 && c.b < 0x60; });
  }

  ASSERT_TRUE(click(game()->gui->btnPause));
  ASSERT_GT(framesUntil([&] { return windowShown(); }), 0);
  shot("pause");
  {
    const script::GameMenuWindow* w = sm()->gameMenuWindow;
    probe("pause panel", w->background, -50, 33, kParchment);
    for (const script::GameButton* b : w->buttons) probe("pause button", b, -22, 22, kGreen);
    probe("level ribbon", w->levelNumber, -170, 20, kBlue);
    probe("level caption", w->textLayout, -70, 1, kRed);
    probeAny("level number", w->fldLevel, kRed);
    // This point belongs to the level behind the window. Only upper limits are set, because the
    // dim layer can only make the colours darker.
    probeAt("the dimmed level", 400, 470, [](const Rgb& c) { return c.r < 0xA0 && c.g < 0x80; });
  }
  // Button 4 of the pause window opens the settings, and button 0, clicked further down, goes back
  // to the game.
  ASSERT_TRUE(click(sm()->gameMenuWindow->buttons[4]));
  ASSERT_GT(framesUntil([&] { return window() == "settings" && windowShown(); }), 0);
  ASSERT_TRUE(click(sm()->settingsWindow->btnMusic));
  frames(20);
  shot("settings_over_pause");
  probe("music switch off", sm()->settingsWindow->btnMusic, 0, 26, kGrey);
  probe("its line", sm()->settingsWindow->btnMusic, 14, -14, [](const Rgb& c) { return c.r > 0xC0 && c.g < 0x80; });
  // The second click turns the music on again, so the rest of the run goes on with the setting it
  // began with.
  ASSERT_TRUE(click(sm()->settingsWindow->btnMusic));
  frames(20);
  ASSERT_TRUE(click(sm()->settingsWindow->btnClose));
  // Closing the settings leads back to the pause window and not to the game, so the level resumes
  // only after one more click.
  ASSERT_GT(framesUntil([&] { return window() == "gameMenu" && windowShown(); }), 0);
  ASSERT_TRUE(click(sm()->gameMenuWindow->buttons[0]));
  ASSERT_GT(framesUntil([&] { return settled(); }), 0);

  ASSERT_TRUE(reachExit());
  // The flag is set after the exit is reached and before the result window shows. Both the
  // treasure on that window and the mark on the level button afterwards are probed for gold and
  // depend on it.
  game()->baysCollected = true;  // as if the hero had landed on the chest on the way
  ASSERT_GT(framesUntil([&] { return window() == "complete" && windowShown(); }, 600), 0);
  shot("complete");
  {
    const script::CompleteWindow* w = sm()->completeWindow;
    probe("board", w->background, -180, 100, kParchment);
    probe("ribbon", w->title, -190, 20, kBlue);
    probe("caption", w->title, -10, -3, kGold);
    // Each star must be gold, so the level has to be finished with all its stars earned.
    for (const tavik::TK_SpriteView* star : w->starViews) probe("star", star, 0, 8, kGold);
    probe("treasure", w->leftBays, 0, 8, kGold);
    probeAny("stars line", w->fldStars, kGold);
    probe("hearts line icon", w->layoutHeart->getViewAt(0), 0, 0, kRed);
    probe("levels button", w->btnLevels, -22, 22, kGreen);
    probe("restart button", w->btnRestart, -22, 22, kGreen);
    probe("next button", w->btnNext, -22, 22, kGreen);
  }
  ASSERT_TRUE(click(sm()->completeWindow->btnLevels));
  ASSERT_GT(framesUntil([&] { return screen() == "Levels" && settled(); }), 0);
  frames(30);
  shot("levels_after");
  {
    // Back on the levels screen, the win shows twice: as stars and treasure on level 1 and as the
    // opened button of level 2.
    const script::LevelButton* one = sm()->levelsScreen->levelButton(1);
    probe("first star", one->starL, 0, 2, kGold);
    probe("middle star", one->starC, 0, 2, kGold);
    probe("last star", one->starR, 0, 2, kGold);
    probe("treasure mark", one->bays, 0, 4, kGold);
    probe("level 2 open", sm()->levelsScreen->levelButton(2)->button, -20, 20, kGreen);
  }

  ASSERT_TRUE(click(sm()->levelsScreen->levelButton(2)));
  // No key is sent here. The hero loses the level on his own, and the larger limit of 1500 leaves
  // time for that.
  ASSERT_GT(framesUntil([&] { return window() == "gameOver" && windowShown(); }, 1500), 0);
  frames(30);
  shot("game_over");
  {
    const script::GameOverWindow* w = sm()->gameOverWindow;
    probe("board", w->background, -180, 100, kParchment);
    probe("ribbon", w->title, -190, 20, kBlue);
    probe("caption", w->title, -50, -5, [](const Rgb& c) { return c.r > 0xE0 && c.g < 0xA0 && c.b < 0x70; });
    probe("sad hero", w->sunny->body, 0, 55, kGold);
    probe("walkthrough button", w->btnWalkthrough, -22, 22, kGreen);
    probe("levels button", w->btnLevels, -22, 22, kGreen);
    probe("restart button", w->btnRestart, -22, 22, kGreen);
  }
}

}  // namespace
}  // namespace menus
