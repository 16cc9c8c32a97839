#pragma once
#include <string>

#include "runtime/ClassRegistry.h"
#include "runtime/ColorTransform.h"
#include "runtime/Event.h"
#include "tavik/platform/display/views/TK_ClipView.h"
#include "tavik/platform/display/views/TK_ViewContainer.h"

namespace script {

// The round push button of the menus: a back clip and, in `container`, a top clip with an icon
// above it. A press sinks `container` by PUSH_DEEP × scaleFactor px over TWEEN_TIME frames of the
// global tweener and lifts it back over as many: "buttonPressed" (ButtonEvent) is raised at the
// press, "buttonTriggered" when it is back up (frame 10), so neither a hidden screen nor a paused
// game stops it. One flag, `isPressed`, is shared by every GameButton and subclass: while any of
// them is inside a press every other press is ignored altogether. `enabled` and `selected`
// change the look only. Input: the mouse (and touches) on the bitmap path, touches in the phase
// "began" on the back clip on the GPU path; the button takes the pointer as one piece. Made with
// TK_View::construct and owned by the caller's ViewPtr.
class GameButton : public tavik::TK_ViewContainer {
 public:
  static constexpr int TWEEN_TIME = 5;
  static constexpr double PUSH_DEEP = 7;
  static constexpr double SMALL_SCALE = 0.57;
  static constexpr double MEDIUM_SCALE = 0.7;
  static constexpr double LARGE_SCALE = 1;
  // Set while any menu button is inside a press.
  static inline bool isPressed = false;
  static constexpr runtime::ColorTransform FILTER{1, 1, 1, 1, 25, 10, -15, 0};
  static constexpr runtime::ColorTransform NO_FILTER{};

  ~GameButton() override;
  void dispose() override;

  // Ignored while the shared flag is set; otherwise the push, "buttonPressed", then the sound.
  virtual void pressButton();
  // Adds the view to the sinking part, above the top clip.
  void setIcon(tavik::TK_View* view);
  void onMouseOver();
  void onMouseOut();

  bool selected() const { return selected_; }
  // Frame 2 when true, the button's colour when false.
  void setSelected(bool v);
  bool enabled() const { return enabled_; }
  // The button's colour when true, grey (frame 5) when false.
  virtual void setEnabled(bool v);
  int color() const { return color_; }
  const std::string& size() const { return size_; }
  double scaleFactor() const { return scaleFactor_; }
  // True from this button's press until its trigger.
  bool inPress() const { return pressing_; }

  tavik::TK_ClipView* buttonBack = nullptr;
  tavik::TK_ViewContainer* container = nullptr;
  tavik::TK_ClipView* buttonTop = nullptr;

 protected:
  friend class tavik::TK_View;
  // An icon class of null makes a button without icon; any size but "small", "medium" and
  // "large" keeps scale 1. A subclass that draws another button passes build = false and calls
  // its own init() from its constructor.
  explicit GameButton(const runtime::ClassInfo* iconClass = nullptr, std::string size = "medium", int color = 1,
                      bool build = true);

  // The clips and the input.
  virtual void init();
  void initEvents();
  // Shows the frame on both clips.
  void showFrame(int frame);

  bool selected_ = false;
  bool enabled_ = true;
  int color_ = 1;
  std::string size_;
  double scaleFactor_ = 1;

 private:
  void trigger();
  void handleOver(runtime::Event&) { onMouseOver(); }
  void handleOut(runtime::Event&) { onMouseOut(); }
  void handleDown(runtime::Event&) { pressButton(); }
  void onTouch(runtime::Event& event);
  bool pressing_ = false;
};

}  // namespace script
