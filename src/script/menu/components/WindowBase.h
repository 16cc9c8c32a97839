#pragma once
#include "runtime/Event.h"
#include "tavik/platform/display/screenManager/TK_Window.h"

namespace script {

class GameButton;

// The base of the game's own windows (level complete, pause, game over): the engine's window, whose
// action buttons lock it from their press on. A window's keys and buttons act once: the first
// action locks the window, so a key pressed while such a button sinks (before its trigger) finds
// the window locked and does nothing, and the trigger that follows is the window's one action.
class WindowBase : public tavik::TK_Window {
 protected:
  // The button's press locks the window (until the manager shows it again).
  void locksOnPress(GameButton* button);

 private:
  void onActionPressed(runtime::Event&);
};

}  // namespace script
