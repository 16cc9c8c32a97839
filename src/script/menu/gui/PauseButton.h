#pragma once
#include "runtime/ColorTransform.h"
#include "runtime/Event.h"
#include "tavik/platform/display/views/TK_SpriteView.h"
#include "tavik/platform/display/views/TK_ViewContainer.h"

namespace script {

// The HUD's pause button: a back picture and a top that sinks PUSH_DEEP px and rises again
// (TWEEN_TIME frames each way, global tweener, so it works while the game is paused). A press
// plays MenuButton and raises "buttonPressed"; "buttonTriggered" comes when the top is back (frame
// 8). Its press flag is its own: it shares nothing with the menu buttons. Input as the menu
// buttons (one piece: mouse and touches, or touches on the back picture on the GPU path). Made
// with TK_View::construct.
class PauseButton : public tavik::TK_ViewContainer {
 public:
  static constexpr int TWEEN_TIME = 4;
  static constexpr double PUSH_DEEP = 3;
  static constexpr runtime::ColorTransform FILTER{1, 1, 1, 1, 25, 10, -15, 0};
  static constexpr runtime::ColorTransform NO_FILTER{};

  ~PauseButton() override;
  void dispose() override;
  // Ignored while pressed.
  void pressButton();

  tavik::TK_SpriteView* buttonBack = nullptr;
  tavik::TK_SpriteView* buttonTop = nullptr;
  bool isPressed = false;

 protected:
  friend class tavik::TK_View;
  PauseButton();

 private:
  void handleOver(runtime::Event&);
  void handleOut(runtime::Event&);
  void handleDown(runtime::Event&) { pressButton(); }
  void onTouch(runtime::Event& event);
  void trigger();
};

}  // namespace script
