/*
 * Shows the sound and music switches and passes each flip on to its player. The players hold the
 * real state: onAdded copies it into the switches, and onSound and onMusic write it back. The
 * panel and the switches sit in a container, while the close button is a child of the window
 * itself, which is why dispose() treats it apart. The three buttons are owned by ViewPtr members.
 */
#include "script/menu/windows/SettingsWindow.h"

#include "script/menu/components/MenuArt.h"
#include "script/menu/components/buttons/ButtonEvent.h"
#include "script/menu/components/buttons/SwitchButton.h"
#include "script/menu/components/buttons/WindowCloseButton.h"
#include "tavik/platform/media/TK_MusicPlayer.h"
#include "tavik/platform/media/TK_SoundPlayer.h"
#include "tavik/platform/tweener/TK_Easing.h"

namespace script {

using tavik::TK_Easing;

SettingsWindow::SettingsWindow() {
  container = createViewContainer();
  background = container->createSpriteView(MenuArt::picture("BcgSettings"));
  soundOwner_ = tavik::TK_View::construct<SwitchButton>(MenuArt::picture("IconSound", 2));
  btnSound = soundOwner_.get();
  btnSound->setPosition(-SWITCH_X, SWITCH_Y);
  container->addView(btnSound);
  musicOwner_ = tavik::TK_View::construct<SwitchButton>(MenuArt::picture("IconMusic", 2));
  btnMusic = musicOwner_.get();
  btnMusic->setPosition(SWITCH_X, SWITCH_Y);
  container->addView(btnMusic);
  closeOwner_ = tavik::TK_View::construct<WindowCloseButton>();
  btnClose = closeOwner_.get();
  btnClose->setPosition(CLOSE_X, CLOSE_Y);
  addView(btnClose);
  btnSound->addEventListener(ButtonEvent::TRIGGERED, runtime::delegate<&SettingsWindow::onSound>(this));
  btnMusic->addEventListener(ButtonEvent::TRIGGERED, runtime::delegate<&SettingsWindow::onMusic>(this));
  btnClose->addEventListener(ButtonEvent::TRIGGERED, runtime::delegate<&SettingsWindow::onClose>(this));
  addEventCallback(runtime::Event::ADDED_TO_STAGE, runtime::delegate<&SettingsWindow::onAdded>(this));
}

SettingsWindow::~SettingsWindow() {
  if (!disposed) SettingsWindow::dispose();
}

void SettingsWindow::dispose() {
  if (!disposed) {
    removeEventCallback(runtime::Event::ADDED_TO_STAGE, runtime::delegate<&SettingsWindow::onAdded>(this));
    // The container's children are dealt with before the container itself, and both pointers into
    // it are then cleared.
    if (container) {
      MenuArt::disposeChildren(container);
      container->dispose();
    }
    container = nullptr;
    background = nullptr;
    // closeOwner_ owns the button, so here it is only detached, and only if it is still a child of
    // this window.
    if (btnClose->parent() == this) removeView(btnClose);
  }
  tavik::TK_Window::dispose();
}

void SettingsWindow::onAdded(runtime::Event&) {
  // Read at each showing, so a change made elsewhere while the window was away appears on the
  // switches.
  btnSound->setEnabled(tavik::TK_SoundPlayer::enabled());
  btnMusic->setEnabled(tavik::TK_MusicPlayer::enabled());
}

void SettingsWindow::onSound(runtime::Event&) {
  // The switch flips first and the player then takes the state read back from it, so the two
  // agree: on becomes off in the switch, then in the player.
  btnSound->setEnabled(!btnSound->enabled());
  tavik::TK_SoundPlayer::setEnabled(btnSound->enabled());
}

void SettingsWindow::onMusic(runtime::Event&) {
  btnMusic->setEnabled(!btnMusic->enabled());
  tavik::TK_MusicPlayer::setEnabled(btnMusic->enabled());
}

void SettingsWindow::onClose(runtime::Event&) {
  tavik::TK_SoundPlayer::play("MenuButton");
  closeWindow();
}

void SettingsWindow::showAnimation() {
  // The panel starts at once and ends at 15; the sound switch, the music switch and the close
  // button follow, ending at 19, 23 and 31. The panel picture is scaled rather than the container,
  // so its scale does not multiply that of the switches.
  tweener.addTween(btnSound, {{"init_scale", 0}, {"scale", 1}},
                   {.time = TWEEN_TIME, .delay = 4, .ease = TK_Easing::backOut});
  tweener.addTween(btnMusic, {{"init_scale", 0}, {"scale", 1}},
                   {.time = TWEEN_TIME, .delay = 8, .ease = TK_Easing::backOut});
  tweener.addTween(btnClose, {{"init_scale", 0}, {"scale", 1}},
                   {.time = TWEEN_TIME, .delay = 16, .ease = TK_Easing::backOut});
  tweener.addTween(background, {{"init_scale", 0.05}, {"scale", 1}}, {.time = TWEEN_TIME, .ease = TK_Easing::backOut});
}

void SettingsWindow::hideAnimation() {
  // The parts end at 15, 19 and 27, and the panel last at 14 + 15 = 29, so it stays behind the
  // buttons until they are gone.
  tweener.addTween(btnSound, {{"scale", 0}}, {.time = TWEEN_TIME, .ease = TK_Easing::backIn});
  tweener.addTween(btnMusic, {{"scale", 0}}, {.time = TWEEN_TIME, .delay = 4, .ease = TK_Easing::backIn});
  tweener.addTween(btnClose, {{"scale", 0}}, {.time = TWEEN_TIME, .delay = 12, .ease = TK_Easing::backIn});
  tweener.addTween(background, {{"scale", 0}}, {.time = TWEEN_TIME, .delay = 14, .ease = TK_Easing::slowBackIn});
}

}  // namespace script
