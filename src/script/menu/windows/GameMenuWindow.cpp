/*
 * Builds the pause menu, turns each button's TRIGGERED event into a game event, a window or a
 * screen change, and tweens the parts in and out. The constructor fills the buttons array, and
 * both animations walk that array to stagger the buttons. Leaving for the levels takes two steps:
 * onLevels subscribes onHidden and starts the close, and onHidden asks for the screen once the
 * window is hidden. The ViewPtr members own the buttons, the layouts and the number field; the raw
 * pointers beside them are for access.
 */
#include "script/menu/windows/GameMenuWindow.h"

#include "script/Settings.h"
#include "script/branding/Dovra.h"
#include "script/constants/Screens.h"
#include "script/constants/Windows.h"
#include "script/menu/components/BitmapText.h"
#include "script/menu/components/MenuArt.h"
#include "script/menu/components/buttons/ButtonEvent.h"
#include "script/menu/components/buttons/GameButton.h"
#include "tavik/platform/events/TK_GameEvent.h"
#include "tavik/platform/layouts/TK_ViewLayoutH.h"
#include "tavik/platform/layouts/TK_ViewLayoutV.h"
#include "tavik/platform/tweener/TK_Easing.h"

namespace script {

using tavik::TK_Easing;

GameMenuWindow::GameMenuWindow() {
  background = createSpriteView(MenuArt::picture("BcgGameMenu"), true);
  layoutOwner_ = tavik::TK_View::construct<tavik::TK_ViewLayoutV>(0, "left");
  buttonsLayout = layoutOwner_.get();
  buttonsLayout->setPosition(BUTTONS_X, BUTTONS_Y);
  addView(buttonsLayout);
  // Three parallel tables: index i picks the icon, the locking and the handler, so their order
  // must agree. Index 1, for example, is IconHelpVideo, not locked, handled by onWalkthrough.
  const char* icons[] = {"IconPlay", "IconHelpVideo", "IconRestart", "IconMenu", "IconSettings"};
  const bool acts[] = {true, false, true, true, true};  // the walkthrough hook leaves the window as it is
  const runtime::EventListener handlers[] = {
      runtime::delegate<&GameMenuWindow::onResume>(this), runtime::delegate<&GameMenuWindow::onWalkthrough>(this),
      runtime::delegate<&GameMenuWindow::onRestart>(this), runtime::delegate<&GameMenuWindow::onLevels>(this),
      runtime::delegate<&GameMenuWindow::onSettings>(this)};
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    buttonOwners_[i] = tavik::TK_View::construct<GameButton>(&MenuArt::picture(icons[i]), "medium", 1);
    buttons[i] = buttonOwners_[i].get();
    buttons[i]->addEventListener(ButtonEvent::TRIGGERED, handlers[i]);
    if (acts[i]) locksOnPress(buttons[i]);
    buttonsLayout->addView(buttons[i]);
  }

  levelNumber = createViewContainer();
  levelNumber->setPosition(Settings::VIEWPORT.width / 2 + 50, RIBBON_Y);
  levelNumber->createSpriteView(MenuArt::picture("WindowRibbon"), true);
  textOwner_ = tavik::TK_View::construct<tavik::TK_ViewLayoutH>(5, "top");
  textLayout = textOwner_.get();
  textLayout->setAlign("center", "center");
  levelNumber->addView(textLayout);
  // No member keeps this picture; dispose() finds it as child 0 of textLayout, so it has to be
  // added before the number field.
  textLayout->addView(tavik::TK_SpriteView::create(MenuArt::picture("TextLevel"), true));
  fldOwner_ = tavik::TK_View::construct<BitmapText>("0", BitmapText::RED);
  fldLevel = fldOwner_.get();
  textLayout->addView(fldLevel);
}

GameMenuWindow::~GameMenuWindow() {
  if (!disposed) GameMenuWindow::dispose();
}

void GameMenuWindow::dispose() {
  if (!disposed) {
    // A dispose between onLevels and the end of the hide would leave this subscription pending on
    // a window that is gone.
    onWindowHidden().remove(runtime::delegate<&GameMenuWindow::onHidden>(this));
    if (textLayout) {
      // Fetched by index, so it must be disposed before removeAll empties the layout. The number
      // field beside it belongs to fldOwner_ and is only taken out.
      if (textLayout->numChildren() > 0) textLayout->getViewAt(0)->dispose();
      textLayout->removeAll();
    }
    if (buttonsLayout) buttonsLayout->removeAll();
    if (levelNumber) {
      MenuArt::disposeChildren(levelNumber);
      levelNumber->dispose();
    }
    levelNumber = nullptr;
    background = nullptr;
    MenuArt::disposeChildren(this);
  }
  WindowBase::dispose();
}

void GameMenuWindow::setLevelNumber(std::uint32_t number) {
  fldLevel->setValue(static_cast<std::int32_t>(number));
  // The text may change width, as from 9 to 10, so the centred row is laid out again.
  textLayout->update();
}

void GameMenuWindow::onResume(runtime::Event&) {
  closeWindow();
  dispatchGameEvent(tavik::TK_GameEvent::RESUME_GAME);
}

void GameMenuWindow::onWalkthrough(runtime::Event&) { Dovra::gotoWalkthrough(); }

void GameMenuWindow::onRestart(runtime::Event&) { dispatchGameEvent(tavik::TK_GameEvent::RESTART_LEVEL); }

void GameMenuWindow::onLevels(runtime::Event&) {
  // Subscribed before the close starts, so the hidden signal cannot be missed.
  onWindowHidden().addOnce(runtime::delegate<&GameMenuWindow::onHidden>(this));
  closeWindow();
}

void GameMenuWindow::onHidden(const tavik::WindowRecord&) { changeScreen(Screens::LEVELS); }

void GameMenuWindow::onSettings(runtime::Event&) { openWindow(Windows::SETTINGS); }

void GameMenuWindow::showAnimation() {
  tweener.addTween(levelNumber, {{"init_y", -100}, {"y", RIBBON_Y}},
                   {.time = TWEEN_TIME, .delay = 10, .ease = TK_Easing::slowBackOut});
  tweener.addTween(background, {{"init_x", -120}, {"x", 0}}, {.time = TWEEN_TIME, .ease = TK_Easing::slowBackOut});
  // Delays run 4, 8, 12, 16, 20 from the top button down, so the last one finishes at 20 + 15 =
  // 35, after the ribbon at 25.
  for (std::size_t i = 0; i < buttons.size(); ++i)
    tweener.addTween(buttons[i], {{"init_scale", 0}, {"scale", 1}},
                     {.time = TWEEN_TIME, .delay = 4.0 * static_cast<double>(i + 1), .ease = TK_Easing::slowBackOut});
}

void GameMenuWindow::hideAnimation() {
  tweener.addTween(levelNumber, {{"y", -100}}, {.time = TWEEN_TIME, .ease = TK_Easing::slowBackIn});
  tweener.addTween(background, {{"x", -120}}, {.time = TWEEN_TIME, .delay = 8, .ease = TK_Easing::slowBackIn});
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    tavik::TimeOptions timing{.time = TWEEN_TIME, .ease = TK_Easing::slowBackIn};
    // The order is reversed on hiding: delays are 8, 6, 4, 2, 0, so the bottom button goes first.
    // The top one ends at 8 + 15 = 23, together with the panel.
    const double delay = 8.0 - 2.0 * static_cast<double>(i);
    if (delay > 0) timing.delay = delay;
    tweener.addTween(buttons[i], {{"scale", 0}}, timing);
  }
}

}  // namespace script
