/*
 * Turns touch and mouse events on a display object into key events on the stage, so the game can
 * be driven as if from a keyboard. The handlers feed press ids into press() and unpress(), which
 * keep the list of current presses; only its change from empty to one entry and back to empty
 * reaches key(). release() empties the list in one step and is also what runs when the button
 * leaves the stage.
 */
#include "Harlo/EventButton.h"

#include <algorithm>

#include "runtime/KeyboardEvent.h"
#include "runtime/MouseEvent.h"
#include "runtime/Stage.h"
#include "runtime/TouchEvent.h"

namespace harlo {

using runtime::Event;
using runtime::MouseEvent;
using runtime::TouchEvent;

EventButton::EventButton(std::shared_ptr<runtime::DisplayObject> button, runtime::Stage& gameStage, int charCode,
                         int keyCode)
    : button_(std::move(button)), gameStage_(gameStage), stageAlive_(gameStage.lifeToken()), keyCode_(keyCode),
      charCode_(charCode) {
  // `button_` must not be null: it is used here without a check, and again in the destructor.
  button_->addEventListener(TouchEvent::TOUCH_BEGIN, runtime::delegate<&EventButton::onTouchBegin>(this));
  button_->addEventListener(TouchEvent::TOUCH_END, runtime::delegate<&EventButton::onTouchEnd>(this));
  // Sliding off the button ends the press just as lifting the finger does, so both events share
  // one handler.
  button_->addEventListener(TouchEvent::TOUCH_OUT, runtime::delegate<&EventButton::onTouchEnd>(this));
  button_->addEventListener(MouseEvent::MOUSE_DOWN, runtime::delegate<&EventButton::onMouseDown>(this));
  button_->addEventListener(MouseEvent::MOUSE_UP, runtime::delegate<&EventButton::onMouseUp>(this));
  button_->addEventListener(MouseEvent::RELEASE_OUTSIDE, runtime::delegate<&EventButton::onMouseUp>(this));
  button_->addEventListener(Event::REMOVED_FROM_STAGE, runtime::delegate<&EventButton::onRemoved>(this));
}

EventButton::~EventButton() {
  // Each removal must mirror a registration in the constructor, or the button, which others may
  // still hold, would call into a destroyed binding.
  button_->removeEventListener(TouchEvent::TOUCH_BEGIN, runtime::delegate<&EventButton::onTouchBegin>(this));
  button_->removeEventListener(TouchEvent::TOUCH_END, runtime::delegate<&EventButton::onTouchEnd>(this));
  button_->removeEventListener(TouchEvent::TOUCH_OUT, runtime::delegate<&EventButton::onTouchEnd>(this));
  button_->removeEventListener(MouseEvent::MOUSE_DOWN, runtime::delegate<&EventButton::onMouseDown>(this));
  button_->removeEventListener(MouseEvent::MOUSE_UP, runtime::delegate<&EventButton::onMouseUp>(this));
  button_->removeEventListener(MouseEvent::RELEASE_OUTSIDE, runtime::delegate<&EventButton::onMouseUp>(this));
  button_->removeEventListener(Event::REMOVED_FROM_STAGE, runtime::delegate<&EventButton::onRemoved>(this));
}

void EventButton::key(const char* type) {
  if (*stageAlive_) gameStage_.dispatchKey(type, keyCode_, charCode_);
}

void EventButton::press(int id) {
  // A repeated begin for the same id is dropped; stored twice, it would survive its single end and
  // leave the key down.
  if (std::find(presses_.begin(), presses_.end(), id) != presses_.end()) return;
  presses_.push_back(id);
  // Fingers 3 and 5 pressed in turn give one key down, at size 1. Lifting 3 leaves one entry and
  // sends nothing; lifting 5 empties the list and sends the key up.
  if (presses_.size() == 1) key(runtime::KeyboardEvent::KEY_DOWN);
}

void EventButton::unpress(int id) {
  auto it = std::find(presses_.begin(), presses_.end(), id);
  // Without this return, an end with no matching press would find the list empty and send a stray
  // key up.
  if (it == presses_.end()) return;
  presses_.erase(it);
  if (presses_.empty()) key(runtime::KeyboardEvent::KEY_UP);
}

void EventButton::release() {
  if (presses_.empty()) return;
  // Cleared before the key up goes out, so a listener that asks held() or calls release() again
  // finds the button already free. A touch end that arrives later finds no id and is ignored.
  presses_.clear();
  key(runtime::KeyboardEvent::KEY_UP);
}

void EventButton::onTouchBegin(Event& e) {
  if (auto* t = dynamic_cast<TouchEvent*>(&e)) press(t->touchPointID);
}

void EventButton::onTouchEnd(Event& e) {
  if (auto* t = dynamic_cast<TouchEvent*>(&e)) unpress(t->touchPointID);
}

void EventButton::onMouseDown(Event&) { press(kMouse); }
void EventButton::onMouseUp(Event&) { unpress(kMouse); }
void EventButton::onRemoved(Event&) { release(); }

}  // namespace harlo
