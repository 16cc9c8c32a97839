#pragma once
#include <array>
#include <cstdint>

#include "runtime/Event.h"
#include "script/menu/components/WindowBase.h"
#include "tavik/platform/display/views/TK_SpriteView.h"

namespace tavik {
class TK_ViewLayoutH;
class TK_ViewLayoutV;
}  // namespace tavik

namespace script {

class BitmapText;
class GameButton;

// The window "gameMenu", the pause menu: a panel of five buttons down the left edge of the screen
// (resume, walkthrough, restart, levels, settings) and a ribbon with the running level's number.
// It stands at the window layer's origin (the screen manager only sets its scale). Resume closes
// it and raises "tk_resumeGame"; restart raises "tk_restartLevel"; levels hides it and then asks
// for "Levels"; settings opens "settings" over it (it comes back when that closes); walkthrough
// has no effect. Made with TK_View::construct.
class GameMenuWindow : public WindowBase {
 public:
  static constexpr int TWEEN_TIME = 15;
  // The buttons' column on the panel and the ribbon's height on the screen (px).
  static constexpr double BUTTONS_X = 16;
  static constexpr double BUTTONS_Y = 42;
  static constexpr double RIBBON_Y = 55;

  ~GameMenuWindow() override;
  void dispose() override;

  // The number shown on the ribbon; set at every level start.
  void setLevelNumber(std::uint32_t levelNumber);
  void showAnimation() override;
  void hideAnimation() override;

  tavik::TK_SpriteView* background = nullptr;
  tavik::TK_ViewLayoutV* buttonsLayout = nullptr;
  std::array<GameButton*, 5> buttons{};
  tavik::TK_ViewContainer* levelNumber = nullptr;
  tavik::TK_ViewLayoutH* textLayout = nullptr;
  BitmapText* fldLevel = nullptr;

 protected:
  friend class tavik::TK_View;
  GameMenuWindow();

 private:
  void onResume(runtime::Event&);
  void onWalkthrough(runtime::Event&);
  void onRestart(runtime::Event&);
  void onLevels(runtime::Event&);
  void onSettings(runtime::Event&);
  void onHidden(const tavik::WindowRecord&);

  tavik::ViewPtr<tavik::TK_ViewLayoutV> layoutOwner_;
  std::array<tavik::ViewPtr<GameButton>, 5> buttonOwners_;
  tavik::ViewPtr<tavik::TK_ViewLayoutH> textOwner_;
  tavik::ViewPtr<BitmapText> fldOwner_;
};

}  // namespace script
