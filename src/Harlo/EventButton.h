#pragma once
#include <memory>
#include <vector>

#include "runtime/DisplayObject.h"
#include "runtime/Event.h"

namespace runtime {
class Stage;
}

namespace harlo {

// Binds one on-screen button to one key: a press on the button (a touch point or the mouse)
// dispatches a key down with the binding's key and character codes on the stage, the end of the
// last press a key up. Presses are counted per touch point, so a second finger on a held button
// sends nothing, and a touch that began elsewhere ends nothing. A press ends with its touch end,
// its touch out, the mouse up or the mouse released outside; release() ends all presses at once
// (the buttons hide, the game stops), and the button leaving the stage does too.
// The binding registers its listeners on the button when made and removes them when destroyed
// (sending nothing: release() first to end a press); it keeps the button alive and does not own
// the stage, which outlives it.
class EventButton {
 public:
  EventButton(std::shared_ptr<runtime::DisplayObject> button, runtime::Stage& gameStage, int charCode, int keyCode);
  ~EventButton();
  EventButton(const EventButton&) = delete;
  EventButton& operator=(const EventButton&) = delete;

  int keyCode() const { return keyCode_; }
  int charCode() const { return charCode_; }
  bool held() const { return !presses_.empty(); }
  // Ends every press; a held button sends its key up.
  void release();

 private:
  static constexpr int kMouse = -1;  // the mouse's press among the touch points
  void press(int id);
  void unpress(int id);
  void onTouchBegin(runtime::Event& e);
  void onTouchEnd(runtime::Event& e);
  void onMouseDown(runtime::Event& e);
  void onMouseUp(runtime::Event& e);
  void onRemoved(runtime::Event& e);
  void key(const char* type);

  std::shared_ptr<runtime::DisplayObject> button_;
  runtime::Stage& gameStage_;
  std::shared_ptr<const bool> stageAlive_;
  int keyCode_;
  int charCode_;
  std::vector<int> presses_;  // touch point ids (kMouse for the mouse) in the order pressed
};

}  // namespace harlo
