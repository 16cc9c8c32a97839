/*
 * Locks a window as soon as one of its action buttons reports a press, by listening for PRESSED
 * instead of the later TRIGGERED.
 */
#include "script/menu/components/WindowBase.h"

#include "script/menu/components/buttons/ButtonEvent.h"
#include "script/menu/components/buttons/GameButton.h"

namespace script {

void WindowBase::locksOnPress(GameButton* button) {
  button->addEventListener(ButtonEvent::PRESSED, runtime::delegate<&WindowBase::onActionPressed>(this));
}

void WindowBase::onActionPressed(runtime::Event&) { setLocked(true); }

}  // namespace script
