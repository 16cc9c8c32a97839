/*
 * Turns a mouse press or touch on a small picture into two events, one at the press and one
 * halfway through a squeeze tween. Either input path ends in pressButton, which starts the tween
 * and sets isPressing; the tween's callback, turn, clears it. The tween holds a pointer to this
 * button, so dispose takes it off the global tweener first.
 */
#include "script/menu/components/buttons/WindowCloseButton.h"

#include "runtime/MouseEvent.h"
#include "runtime/TouchEvent.h"
#include "runtime/gpu/GpuTouch.h"
#include "runtime/gpu/GpuTouchEvent.h"
#include "script/menu/components/MenuArt.h"
#include "script/menu/components/buttons/ButtonEvent.h"
#include "tavik/platform/display/objects/TK_GpuContainer.h"
#include "tavik/platform/tweener/TK_Tweener.h"

namespace script {

WindowCloseButton::WindowCloseButton() {
  buttonSprite = createSpriteView(MenuArt::picture("CloseButtonSprite"), true);
  if (gpuMode) {
    if (buttonSprite->gpuView) buttonSprite->gpuView->setTouchable(true);
    gpuContainer->addEventListener(runtime::GpuTouchEvent::TOUCH, runtime::delegate<&WindowCloseButton::onTouch>(this));
  } else {
    // With child targets off, the container itself receives the press wherever it lands on the
    // picture.
    bmdContainer->setMouseChildren(false);
    bmdContainer->addEventListener(runtime::MouseEvent::MOUSE_DOWN, runtime::delegate<&WindowCloseButton::handleDown>(this));
    bmdContainer->addEventListener(runtime::TouchEvent::TOUCH_BEGIN, runtime::delegate<&WindowCloseButton::handleDown>(this));
  }
}

WindowCloseButton::~WindowCloseButton() {
  if (!disposed) WindowCloseButton::dispose();
}

void WindowCloseButton::dispose() {
  if (!disposed && buttonSprite) {
    tavik::TK_Tweener::global().remove(buttonSprite);
    buttonSprite->dispose();
    buttonSprite = nullptr;
  }
  tavik::TK_ViewContainer::dispose();
}

void WindowCloseButton::onTouch(runtime::Event& event) {
  auto* touch = dynamic_cast<runtime::GpuTouchEvent*>(&event);
  if (touch && buttonSprite && buttonSprite->gpuView &&
      touch->getTouch(buttonSprite->gpuView.get(), runtime::GpuTouchPhase::BEGAN))
    pressButton();
}

void WindowCloseButton::pressButton() {
  // A tap that arrives as both a mouse and a touch event counts once, because the first sets
  // isPressing.
  if (isPressing || !buttonSprite) return;
  isPressing = true;
  tavik::TK_Tweener::global().addTween(buttonSprite, {{"init_scale", 1}, {"scale", PRESS_SCALE}},
                                       {.time = TWEEN_TIME, .reverse = true, .onReverse = [this] { turn(); }});
  dispatchEvent(ButtonEvent(ButtonEvent::PRESSED));
}

void WindowCloseButton::turn() {
  // Cleared before the event goes out, so a listener may press again at once, even though the
  // picture is still growing back.
  isPressing = false;
  dispatchEvent(ButtonEvent(ButtonEvent::TRIGGERED));
}

}  // namespace script
