#pragma once
#include "runtime/Event.h"
#include "tavik/platform/display/screenManager/TK_Window.h"
#include "tavik/platform/display/views/TK_SpriteView.h"

namespace script {

class SwitchButton;
class WindowCloseButton;

// The window "settings": switches for sound effects and music and a close button. It keeps no
// setting of its own: each time it is put on the stage the switches read the sound and music
// players (off when there is no player), and each flip, when its push has run its course, writes
// to them at once; the level flow saves them at the next screen change. Placed at the viewport
// centre by the screen manager. Made with TK_View::construct.
class SettingsWindow : public tavik::TK_Window {
 public:
  static constexpr int TWEEN_TIME = 15;
  // The switches' distance from the panel's middle and the close button's corner (px).
  static constexpr double SWITCH_X = 72;
  static constexpr double SWITCH_Y = 6;
  static constexpr double CLOSE_X = 150;
  static constexpr double CLOSE_Y = -96;

  ~SettingsWindow() override;
  void dispose() override;
  void showAnimation() override;
  void hideAnimation() override;

  tavik::TK_ViewContainer* container = nullptr;
  tavik::TK_SpriteView* background = nullptr;
  SwitchButton* btnSound = nullptr;
  SwitchButton* btnMusic = nullptr;
  WindowCloseButton* btnClose = nullptr;

 protected:
  friend class tavik::TK_View;
  SettingsWindow();

 private:
  void onAdded(runtime::Event&);
  void onSound(runtime::Event&);
  void onMusic(runtime::Event&);
  void onClose(runtime::Event&);

  tavik::ViewPtr<SwitchButton> soundOwner_;
  tavik::ViewPtr<SwitchButton> musicOwner_;
  tavik::ViewPtr<WindowCloseButton> closeOwner_;
};

}  // namespace script
