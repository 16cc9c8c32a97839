/*
 * Builds the game-over window and drives it while it is shown. Being put on the stage plays the
 * sound, update() steps the sad figure, and the button handlers raise the restart event or close
 * the window. The levels button changes the screen only from onHidden, after the hide has ended.
 * Both animations move the board and the title vertically and scale the figure and the buttons.
 */
#include "script/menu/windows/GameOverWindow.h"

#include "script/branding/Dovra.h"
#include "script/constants/Screens.h"
#include "script/menu/components/MenuArt.h"
#include "script/menu/components/buttons/ButtonEvent.h"
#include "script/menu/components/buttons/GameButton.h"
#include "script/menu/sunny/SadHero.h"
#include "tavik/platform/events/TK_GameEvent.h"
#include "tavik/platform/media/TK_SoundPlayer.h"
#include "tavik/platform/tweener/TK_Easing.h"

namespace script {

using tavik::TK_Easing;

GameOverWindow::GameOverWindow() {
  background = createSpriteView(MenuArt::picture("BcgWindow"));
  background->setY(BOARD_Y);
  title = createViewContainer();
  title->setY(TITLE_Y);
  title->createSpriteView(MenuArt::picture("WindowRibbon"));
  title->createSpriteView(MenuArt::picture("TextGameOver"), true, 0, -6);
  sunnyOwner_ = tavik::TK_View::construct<SadHero>();
  sunny = sunnyOwner_.get();
  sunny->setY(SUNNY_Y);
  addView(sunny);
  const char* icons[] = {"IconHelpVideo", "IconMenu", "IconRestart"};
  const runtime::EventListener handlers[] = {runtime::delegate<&GameOverWindow::onWalkthrough>(this),
                                             runtime::delegate<&GameOverWindow::onLevels>(this),
                                             runtime::delegate<&GameOverWindow::onRestart>(this)};
  // (i - 1) * BUTTONS_X centres the row: x is -112, 0 and 112 for walkthrough, levels and restart.
  for (int i = 0; i < 3; ++i) {
    buttonOwners_[i] = tavik::TK_View::construct<GameButton>(&MenuArt::picture(icons[i]), "medium", 1);
    buttonOwners_[i]->setPosition((i - 1) * BUTTONS_X, BUTTONS_Y);
    buttonOwners_[i]->addEventListener(ButtonEvent::TRIGGERED, handlers[i]);
    addView(buttonOwners_[i].get());
  }
  // These indexes follow the order of the icon and handler tables above; reordering the tables
  // means changing them too.
  btnWalkthrough = buttonOwners_[0].get();
  btnLevels = buttonOwners_[1].get();
  btnRestart = buttonOwners_[2].get();
  // The walkthrough button is left out because pressing it keeps the window open and usable.
  locksOnPress(btnLevels);
  locksOnPress(btnRestart);
  addEventCallback(runtime::Event::ADDED_TO_STAGE, runtime::delegate<&GameOverWindow::onAdded>(this));
}

GameOverWindow::~GameOverWindow() {
  if (!disposed) GameOverWindow::dispose();
}

void GameOverWindow::dispose() {
  if (!disposed) {
    // Undoes the constructor's addEventCallback; the delegate has to name the same method and
    // object to match.
    removeEventCallback(runtime::Event::ADDED_TO_STAGE, runtime::delegate<&GameOverWindow::onAdded>(this));
    // Still pending if the window is disposed after onLevels but before its hide has finished.
    onWindowHidden().remove(runtime::delegate<&GameOverWindow::onHidden>(this));
    if (title) {
      MenuArt::disposeChildren(title);
      title->dispose();
    }
    title = nullptr;
    background = nullptr;
    MenuArt::disposeChildren(this);
  }
  WindowBase::dispose();
}

void GameOverWindow::onAdded(runtime::Event&) { tavik::TK_SoundPlayer::play("GameOver"); }

void GameOverWindow::onWalkthrough(runtime::Event&) { Dovra::gotoWalkthrough(); }

void GameOverWindow::onLevels(runtime::Event&) {
  // The subscription comes first so that the close cannot finish unheard; addOnce keeps a later
  // hide, such as one after a restart, from changing the screen again.
  onWindowHidden().addOnce(runtime::delegate<&GameOverWindow::onHidden>(this));
  closeWindow();
}

void GameOverWindow::onHidden(const tavik::WindowRecord&) { changeScreen(Screens::LEVELS); }

void GameOverWindow::onRestart(runtime::Event&) { dispatchGameEvent(tavik::TK_GameEvent::RESTART_LEVEL); }

void GameOverWindow::showAnimation() {
  Dovra::showMidRoll();
  // The board arrives at 30, the figure at 35 and the title at 45. The buttons take 25 each after
  // delays of 15, 20 and 25, so restart is the last part in place, at 50.
  tweener.addTween(background, {{"init_y", 550}, {"y", BOARD_Y}}, {.time = TWEEN_TIME_1, .ease = TK_Easing::slowBackOut});
  tweener.addTween(title, {{"init_y", -400}, {"y", TITLE_Y}},
                   {.time = TWEEN_TIME_1, .delay = 15, .ease = TK_Easing::quintOut});
  tweener.addTween(sunny, {{"init_scale", 0}, {"scale", 1}},
                   {.time = TWEEN_TIME_1, .delay = 5, .ease = TK_Easing::slowBackOut});
  const std::pair<GameButton*, int> buttons[] = {{btnWalkthrough, 15}, {btnLevels, 20}, {btnRestart, 25}};
  for (const auto& [button, delay] : buttons)
    tweener.addTween(button, {{"init_scale", 0}, {"scale", 1}},
                     {.time = TWEEN_TIME_2, .delay = static_cast<double>(delay), .ease = TK_Easing::slowBackOut});
}

void GameOverWindow::hideAnimation() {
  // Board and title leave last, at 6 + 25 = 31; the figure is gone at 25 and the buttons at 15, 18
  // and 21, so no button outlasts the board.
  tweener.addTween(background, {{"y", 550}}, {.time = TWEEN_TIME_2, .delay = 6, .ease = TK_Easing::slowBackIn});
  tweener.addTween(title, {{"y", -400}}, {.time = TWEEN_TIME_2, .delay = 6, .ease = TK_Easing::slowBackIn});
  tweener.addTween(sunny, {{"scale", 0}}, {.time = TWEEN_TIME_2, .ease = TK_Easing::slowBackIn});
  const std::pair<GameButton*, int> buttons[] = {{btnWalkthrough, 0}, {btnLevels, 3}, {btnRestart, 6}};
  for (const auto& [button, delay] : buttons) {
    tavik::TimeOptions timing{.time = TWEEN_TIME_3, .ease = TK_Easing::slowBackIn};
    if (delay > 0) timing.delay = delay;
    tweener.addTween(button, {{"scale", 0}}, timing);
  }
}

void GameOverWindow::update() {
  WindowBase::update();
  sunny->animation();
}

}  // namespace script
