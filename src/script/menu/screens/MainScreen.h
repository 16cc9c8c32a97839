#pragma once
#include <cstdint>

#include "script/menu/screens/ScreenBase.h"
#include "tavik/platform/display/views/TK_SpriteView.h"

namespace script {

class GameButton;
class HappyHero;

// The screen "Main": the title in two words with the hero figure beside it, and the buttons play
// (to "Levels"), more games (the store page; the screen stays usable) and settings (the window
// "settings"). While active, each frame the figure's rays turn, its face bobs by the wall clock
// and it blinks both eyes every MIN_BLINK_TIMEOUT to MAX_BLINK_TIMEOUT frames, at random once
// twice. Placed at the viewport centre by the screen manager. Made with TK_View::construct.
class MainScreen : public ScreenBase {
 public:
  static constexpr int SHOW_TIME = 30;
  static constexpr int HIDE_TIME = 25;
  static constexpr int MIN_BLINK_TIMEOUT = 100;
  static constexpr int MAX_BLINK_TIMEOUT = 250;
  static constexpr double HERO_SCALE = 0.85;
  // Where the title container stands on the screen (px from its origin).
  static constexpr double TITLE_X = -12;
  static constexpr double TITLE_Y = -105;
  // The row of buttons (px below the screen's origin) and the distance of the side buttons.
  static constexpr double BUTTONS_Y = 120;
  static constexpr double SIDE_BUTTONS_X = 150;

  ~MainScreen() override;
  void dispose() override;

  void update() override;
  void showAnimation() override;
  void hideAnimation() override;

  GameButton* btnMoreGames = nullptr;
  GameButton* btnSettings = nullptr;
  GameButton* btnStartGame = nullptr;
  tavik::TK_ViewContainer* title = nullptr;
  tavik::TK_SpriteView* leftWord = nullptr;
  tavik::TK_SpriteView* rightWord = nullptr;
  HappyHero* hero = nullptr;
  std::int32_t blinkTimer = 0;
  std::int32_t blinkTimeout = MIN_BLINK_TIMEOUT;

 protected:
  friend class tavik::TK_View;
  MainScreen();

 private:
  void onPlay(runtime::Event&);
  void onMoreGames(runtime::Event&);
  void onSettings(runtime::Event&);

  tavik::ViewPtr<HappyHero> heroOwner_;
};

}  // namespace script
