#pragma once
#include "runtime/Event.h"
#include "tavik/platform/display/views/TK_SpriteView.h"
#include "tavik/platform/display/views/TK_ViewContainer.h"

namespace script {

// The small close button of the settings window: the picture CloseButtonSprite, squeezed to
// PRESS_SCALE and back (TWEEN_TIME frames each way, global tweener). "buttonPressed" comes at the
// press and "buttonTriggered" at the bottom of the squeeze (frame 5). It has a press flag of its
// own (not the menu buttons' shared one) and plays no sound. Made with TK_View::construct.
class WindowCloseButton : public tavik::TK_ViewContainer {
 public:
  static constexpr int TWEEN_TIME = 5;
  static constexpr double PRESS_SCALE = 0.8;

  ~WindowCloseButton() override;
  void dispose() override;
  // Ignored while this button is inside a press.
  void pressButton();

  tavik::TK_SpriteView* buttonSprite = nullptr;
  bool isPressing = false;

 protected:
  friend class tavik::TK_View;
  WindowCloseButton();

 private:
  void handleDown(runtime::Event&) { pressButton(); }
  void onTouch(runtime::Event& event);
  void turn();
};

}  // namespace script
