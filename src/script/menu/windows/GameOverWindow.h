#pragma once
#include <array>

#include "runtime/Event.h"
#include "script/menu/components/WindowBase.h"
#include "tavik/platform/display/views/TK_SpriteView.h"

namespace script {

class GameButton;
class SadHero;

// The window "gameOver", shown when the hero died with no health left: the sad figure on the
// board, the sound GameOver each time it is put on the stage, and the buttons walkthrough (no
// effect), levels (hide, then the screen "Levels") and restart ("tk_restartLevel"). Placed at the
// viewport centre by the screen manager. Made with TK_View::construct.
class GameOverWindow : public WindowBase {
 public:
  static constexpr int TWEEN_TIME_1 = 30;
  static constexpr int TWEEN_TIME_2 = 25;
  static constexpr int TWEEN_TIME_3 = 15;
  // Where the parts stand (px in the window).
  static constexpr double BOARD_Y = 10;
  static constexpr double TITLE_Y = -195;
  static constexpr double SUNNY_Y = -18;
  static constexpr double BUTTONS_Y = 164;
  static constexpr double BUTTONS_X = 112;

  ~GameOverWindow() override;
  void dispose() override;
  void showAnimation() override;
  void hideAnimation() override;
  // The window's step, then the figure's.
  void update() override;

  tavik::TK_SpriteView* background = nullptr;
  tavik::TK_ViewContainer* title = nullptr;
  SadHero* sunny = nullptr;
  GameButton* btnWalkthrough = nullptr;
  GameButton* btnLevels = nullptr;
  GameButton* btnRestart = nullptr;

 protected:
  friend class tavik::TK_View;
  GameOverWindow();

 private:
  void onAdded(runtime::Event&);
  void onWalkthrough(runtime::Event&);
  void onLevels(runtime::Event&);
  void onRestart(runtime::Event&);
  void onHidden(const tavik::WindowRecord&);

  tavik::ViewPtr<SadHero> sunnyOwner_;
  std::array<tavik::ViewPtr<GameButton>, 3> buttonOwners_;
};

}  // namespace script
