/*
 * Builds the game's screens, windows, fader and dim layer, registers them with the base manager
 * and listens to four of its signals. The base class decides what becomes current; the handlers
 * here then place the view, show or fade the dim layer, swap the menu background in and out, and
 * clear up at the middle of a change. The flag inGameMode_, set when a screen shows, tells the
 * per-frame update whether the background should drift.
 */
#include "script/menu/ScreenManager.h"

#include <string>

#include "runtime/Errors.h"
#include "runtime/Log.h"
#include "script/Settings.h"
#include "script/constants/Screens.h"
#include "script/constants/Windows.h"
#include "script/gameplay/GameBackground.h"
#include "script/menu/components/BlackScreen.h"
#include "script/menu/components/Fader.h"
#include "script/menu/screens/GameScreen.h"
#include "script/menu/screens/LevelsScreen.h"
#include "script/menu/screens/MainScreen.h"
#include "script/menu/windows/CompleteWindow.h"
#include "script/menu/windows/GameMenuWindow.h"
#include "script/menu/windows/GameOverWindow.h"
#include "script/menu/windows/SettingsWindow.h"

namespace script {

using tavik::TK_View;

ScreenManager::ScreenManager(Game* game) {
  blackScreen_ = TK_View::construct<BlackScreen>(true);
  blackScreen_->setAlpha(0);
  // Without its pictures the menus run over the stage colour.
  try {
    background_ = TK_View::construct<GameBackground>();
    addViewAt(background_.get(), 0);
  } catch (const runtime::Error& e) {
    // When construction throws, background_ stays null, which is why the later code tests it
    // before use.
    runtime::trace(std::string("ScreenManager: no menu background: ") + e.what());
  }
  main_ = TK_View::construct<MainScreen>();
  levels_ = TK_View::construct<LevelsScreen>();
  game_ = TK_View::construct<GameScreen>(game);
  settings_ = TK_View::construct<SettingsWindow>();
  complete_ = TK_View::construct<CompleteWindow>();
  gameMenu_ = TK_View::construct<GameMenuWindow>();
  gameOver_ = TK_View::construct<GameOverWindow>();
  mainScreen = registerScreen(Screens::MAIN, main_.get());
  levelsScreen = registerScreen(Screens::LEVELS, levels_.get());
  gameScreen = registerScreen(Screens::GAME, game_.get());
  settingsWindow = registerWindow(Windows::SETTINGS, settings_.get());
  completeWindow = registerWindow(Windows::COMPLETE, complete_.get());
  gameMenuWindow = registerWindow(Windows::GAME_MENU, gameMenu_.get());
  gameOverWindow = registerWindow(Windows::GAME_OVER, gameOver_.get());
  fader_ = TK_View::construct<Fader>();
  // One fader serves all three pairs; each direction between the levels and the game is registered
  // separately.
  registerFade(fader_.get(), Screens::LEVELS, Screens::GAME);
  registerFade(fader_.get(), Screens::GAME, Screens::LEVELS);
  registerFade(fader_.get(), Screens::GAME, Screens::GAME);
  onShowWidnow().add(runtime::delegate<&ScreenManager::windowShows>(this));
  onHideWidnow().add(runtime::delegate<&ScreenManager::windowHides>(this));
  onShowScreen().add(runtime::delegate<&ScreenManager::screenShows>(this));
  onMiddleFade().add(runtime::delegate<&ScreenManager::onMiddle>(this));
}

ScreenManager::~ScreenManager() {
  if (!disposed) ScreenManager::dispose();
}

// The screens, windows, fader, dim layer and background leave the manager's containers here and
// go with their owners.
void ScreenManager::dispose() {
  if (!disposed) {
    // The listeners go first, so that nothing below can call back into handlers whose views are
    // being taken apart.
    onShowWidnow().remove(runtime::delegate<&ScreenManager::windowShows>(this));
    onHideWidnow().remove(runtime::delegate<&ScreenManager::windowHides>(this));
    onShowScreen().remove(runtime::delegate<&ScreenManager::screenShows>(this));
    onMiddleFade().remove(runtime::delegate<&ScreenManager::onMiddle>(this));
    // Tweens are dropped before the views leave, so none goes on changing a view that is about to
    // be destroyed.
    tweener.clear();
    // The casts give the braced list a single element type. Null entries, such as a background
    // that could not be built, are skipped.
    for (TK_View* v : {static_cast<TK_View*>(main_.get()), static_cast<TK_View*>(levels_.get()),
                       static_cast<TK_View*>(game_.get()), static_cast<TK_View*>(settings_.get()),
                       static_cast<TK_View*>(complete_.get()), static_cast<TK_View*>(gameMenu_.get()),
                       static_cast<TK_View*>(gameOver_.get()), static_cast<TK_View*>(fader_.get()),
                       static_cast<TK_View*>(blackScreen_.get()), static_cast<TK_View*>(background_.get())})
      if (v && v->parent()) v->removeFromParent();
  }
  tavik::TK_ScreenManager::dispose();
}

void ScreenManager::place(TK_View* view) const {
  view->setPosition(Settings::VIEWPORT_CENTER.x, Settings::VIEWPORT_CENTER.y);
}

void ScreenManager::windowShows(const tavik::WindowRecord& record) {
  // A window opened while the layer is already in the container neither adds it again nor restarts
  // its fade.
  if (blackScreen_->parent() != screenContainer) {
    screenContainer->addView(blackScreen_.get());
    blackScreen_->fadeIn(tweener);
  }
  tavik::TK_Window* window = record.window;
  window->setScale(1);
  if (window->name() != Windows::GAME_MENU) place(window);
}

void ScreenManager::windowHides(const tavik::WindowRecord&) {
  // Closing a window while hasPrevWindow() holds leaves the dim layer in place.
  if (!hasPrevWindow()) blackScreen_->fadeOut(tweener);
}

void ScreenManager::screenShows(const tavik::ScreenRecord& record) {
  // Updated before the background is handled, because it decides between removal and return. The
  // parent checks make a change from one menu screen to another leave the background as it is.
  inGameMode_ = currentScreen() == gameScreen;
  if (background_ && inGameMode_) {
    if (background_->parent()) background_->removeFromParent();
  } else if (background_ && !background_->parent()) {
    addViewAt(background_.get(), 0);
  }
  tavik::TK_Screen* screen = record.screen;
  if (screen->name() != Screens::GAME) {
    screen->setScale(1);
    place(screen);
  }
}

void ScreenManager::onMiddle(const tavik::FaderRecord&) {
  clearWindows();
  // The tween is removed before the layer; otherwise a fade still running would keep driving a
  // view that is off the screen.
  tweener.remove(blackScreen_.get());
  if (blackScreen_->parent()) blackScreen_->removeFromParent();
}

void ScreenManager::update(runtime::Event& event) {
  tavik::TK_ScreenManager::update(event);
  if (inGameMode_ || !background_) return;
  background_->moveClouds();
  // The steps apply per call: over 60 updates the back row is moved by -15 px and the front row by
  // -30 px.
  background_->moveTrees(TREES_BACK_STEP, TREES_FRONT_STEP);
}

}  // namespace script
