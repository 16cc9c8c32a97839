// STAND-IN: see ScreenManager.h.
#include "script/menu/ScreenManager.h"

#include "script/constants/Screens.h"
#include "script/constants/Windows.h"
#include "script/menu/components/Fader.h"
#include "script/menu/screens/GameScreen.h"
#include "script/menu/screens/LevelsScreen.h"
#include "script/menu/screens/MainScreen.h"
#include "script/menu/windows/CompleteWindow.h"
#include "script/menu/windows/GameMenuWindow.h"
#include "script/menu/windows/GameOverWindow.h"
#include "script/menu/windows/SettingsWindow.h"
#include "script/Settings.h"

namespace script {

using tavik::TK_View;

ScreenManager::ScreenManager(Game* game)
    : main_(TK_View::construct<MainScreen>()),
      levels_(TK_View::construct<LevelsScreen>()),
      game_(TK_View::construct<GameScreen>(game)),
      settings_(TK_View::construct<SettingsWindow>()),
      complete_(TK_View::construct<CompleteWindow>()),
      gameMenu_(TK_View::construct<GameMenuWindow>()),
      gameOver_(TK_View::construct<GameOverWindow>()),
      fader_(TK_View::construct<Fader>()) {
  mainScreen = registerScreen(Screens::MAIN, main_.get());
  levelsScreen = registerScreen(Screens::LEVELS, levels_.get());
  gameScreen = registerScreen(Screens::GAME, game_.get());
  settingsWindow = registerWindow(Windows::SETTINGS, settings_.get());
  completeWindow = registerWindow(Windows::COMPLETE, complete_.get());
  gameMenuWindow = registerWindow(Windows::GAME_MENU, gameMenu_.get());
  gameOverWindow = registerWindow(Windows::GAME_OVER, gameOver_.get());
  for (TK_View* screen : {static_cast<TK_View*>(mainScreen), static_cast<TK_View*>(levelsScreen)}) {
    screen->setX(Settings::VIEWPORT_CENTER.x);
    screen->setY(Settings::VIEWPORT_CENTER.y);
  }
  gameMenuWindow->setX(0);
  gameMenuWindow->setY(0);
  registerFade(fader_.get(), Screens::LEVELS, Screens::GAME);
  registerFade(fader_.get(), Screens::GAME, Screens::LEVELS);
  registerFade(fader_.get(), Screens::GAME, Screens::GAME);
  onMiddleFade().add(runtime::delegate<&ScreenManager::onMiddle>(this));
}

ScreenManager::~ScreenManager() = default;

void ScreenManager::dispose() {
  if (!disposed) {
    onMiddleFade().remove(runtime::delegate<&ScreenManager::onMiddle>(this));
    for (TK_View* v : {static_cast<TK_View*>(main_.get()), static_cast<TK_View*>(levels_.get()),
                       static_cast<TK_View*>(game_.get()), static_cast<TK_View*>(settings_.get()),
                       static_cast<TK_View*>(complete_.get()), static_cast<TK_View*>(gameMenu_.get()),
                       static_cast<TK_View*>(gameOver_.get()), static_cast<TK_View*>(fader_.get())})
      if (v->parent()) v->removeFromParent();
  }
  tavik::TK_ScreenManager::dispose();
}

void ScreenManager::onMiddle(const tavik::FaderRecord&) { clearWindows(); }

}  // namespace script
