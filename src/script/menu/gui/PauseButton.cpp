/*
 * Turns pointer input into a pause button press with sound, a push tween and two events. The
 * constructor listens on one of two display paths, and both lead to pressButton. That sets
 * isPressed and starts the tween, whose end calls trigger to clear the flag and send the second
 * event. Hover colouring exists only on the path that is not GPU.
 */
#include "script/menu/gui/PauseButton.h"

#include "runtime/MouseEvent.h"
#include "runtime/TouchEvent.h"
#include "runtime/gpu/GpuTouch.h"
#include "runtime/gpu/GpuTouchEvent.h"
#include "script/menu/components/MenuArt.h"
#include "script/menu/components/buttons/ButtonEvent.h"
#include "tavik/platform/display/objects/TK_GpuContainer.h"
#include "tavik/platform/media/TK_SoundPlayer.h"
#include "tavik/platform/tweener/TK_Tweener.h"

namespace script {

PauseButton::PauseButton() {
  buttonBack = createSpriteView(MenuArt::picture("PauseButtonBack"), true);
  buttonTop = createSpriteView(MenuArt::picture("PauseButtonTop"), true);
  if (gpuMode) {
    // The GPU path tests touches against the back picture, so that is the view that must accept
    // them.
    if (buttonBack->gpuView) buttonBack->gpuView->setTouchable(true);
    gpuContainer->addEventListener(runtime::GpuTouchEvent::TOUCH, runtime::delegate<&PauseButton::onTouch>(this));
  } else {
    bmdContainer->setMouseChildren(false);
    bmdContainer->addEventListener(runtime::MouseEvent::MOUSE_OVER, runtime::delegate<&PauseButton::handleOver>(this));
    bmdContainer->addEventListener(runtime::MouseEvent::MOUSE_OUT, runtime::delegate<&PauseButton::handleOut>(this));
    bmdContainer->addEventListener(runtime::MouseEvent::MOUSE_DOWN, runtime::delegate<&PauseButton::handleDown>(this));
    bmdContainer->addEventListener(runtime::TouchEvent::TOUCH_BEGIN, runtime::delegate<&PauseButton::handleDown>(this));
  }
}

PauseButton::~PauseButton() {
  if (!disposed) PauseButton::dispose();
}

void PauseButton::dispose() {
  if (!disposed) {
    // The tween's callback captures this button, so it has to leave the global tweener before the
    // views are disposed of.
    if (buttonTop) tavik::TK_Tweener::global().remove(buttonTop);
    MenuArt::disposeChildren(this);
    buttonBack = buttonTop = nullptr;
    isPressed = false;
  }
  tavik::TK_ViewContainer::dispose();
}

void PauseButton::handleOver(runtime::Event&) {
  if (bmdView) bmdView->setColorTransform(FILTER);
}

void PauseButton::handleOut(runtime::Event&) {
  if (bmdView) bmdView->setColorTransform(NO_FILTER);
}

void PauseButton::onTouch(runtime::Event& event) {
  // Only the start of a touch counts; moves and releases arrive through the same event and are
  // ignored.
  auto* touch = dynamic_cast<runtime::GpuTouchEvent*>(&event);
  if (touch && buttonBack && buttonBack->gpuView &&
      touch->getTouch(buttonBack->gpuView.get(), runtime::GpuTouchPhase::BEGAN))
    pressButton();
}

void PauseButton::pressButton() {
  // The flag holds for the full push, 4 frames down and 4 up, so a second press, or the touch twin
  // of a mouse press, gives no extra sound or event.
  if (isPressed || !buttonTop) return;
  isPressed = true;
  tavik::TK_Tweener::global().addTween(buttonTop, {{"y", PUSH_DEEP}},
                                       {.time = TWEEN_TIME, .reverse = true, .onReverseComplete = [this] { trigger(); }});
  tavik::TK_SoundPlayer::play("MenuButton");
  dispatchEvent(ButtonEvent(ButtonEvent::PRESSED));
}

void PauseButton::trigger() {
  // Cleared first, so a listener of the second event finds the button ready for another press.
  isPressed = false;
  dispatchEvent(ButtonEvent(ButtonEvent::TRIGGERED));
}

}  // namespace script
