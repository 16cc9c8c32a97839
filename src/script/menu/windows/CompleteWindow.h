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
class Game;
class GameButton;
class HappyHero;

// The window "complete" that ends a won level. showStats rates the level 0 to 3 stars from three
// goals (every star collected, no whole heart lost, time left) and fills the goal lines, met goals
// first; the show then slides the board in, pops the happy figure up and away, dips the music
// under the victory sound and reveals the goal lines at frames 95, 125 and 155, a star flying into
// its slot for each goal met. Buttons: levels (hide, then the screen "Levels"), restart and next
// (the records "tk_restartLevel" and "tk_nextLevel"). Placed at the viewport centre by the screen
// manager; the animation values are in its own coordinates. Made with TK_View::construct.
class CompleteWindow : public WindowBase {
 public:
  static constexpr int TWEEN_TIME_1 = 30;
  static constexpr int TWEEN_TIME_2 = 25;
  static constexpr int TWEEN_TIME_3 = 15;
  static constexpr int TWEEN_TIME_4 = 10;
  static constexpr int STATS_SPACING = 6;
  // Frames of the show at which the goal lines are revealed.
  static constexpr int REVEAL_FRAMES[3] = {95, 125, 155};
  // Where the parts stand (px in the window).
  static constexpr double BOARD_Y = 10;
  static constexpr double TITLE_Y = -195;
  static constexpr double SLOTS_Y = -98;
  static constexpr double SIDE_SLOT_X = 108;
  static constexpr double MIDDLE_SLOT_RISE = 14;
  static constexpr double STATS_Y = 28;
  static constexpr double BUTTONS_Y = 162;
  static constexpr double BUTTONS_X = 112;

  ~CompleteWindow() override;
  void dispose() override;

  // The rating (0 to 3) from the game's counters; fills the lines and shows the treasure pictures
  // when the level's treasure was taken; dips the music for the victory sound.
  std::int32_t showStats(const Game* game);
  void showAnimation() override;
  void hideAnimation() override;
  void update() override;

  std::uint32_t starsEarned = 0;
  std::uint32_t starsCounter = 0;
  tavik::TK_ViewContainer* background = nullptr;
  tavik::TK_SpriteView* leftBays = nullptr;
  tavik::TK_SpriteView* rightBays = nullptr;
  tavik::TK_ViewContainer* title = nullptr;
  tavik::TK_ViewContainer* slots = nullptr;
  tavik::TK_ViewContainer* stars = nullptr;
  std::array<tavik::TK_SpriteView*, 3> slotViews{};
  std::array<tavik::TK_SpriteView*, 3> starViews{};
  tavik::TK_ViewLayoutV* statsLayout = nullptr;
  tavik::TK_ViewLayoutH* layoutStars = nullptr;
  tavik::TK_ViewLayoutH* layoutHeart = nullptr;
  tavik::TK_ViewLayoutH* layoutClock = nullptr;
  BitmapText* fldStars = nullptr;
  BitmapText* fldHearts = nullptr;
  BitmapText* fldTime = nullptr;
  GameButton* btnLevels = nullptr;
  GameButton* btnRestart = nullptr;
  GameButton* btnNext = nullptr;
  HappyHero* sunny = nullptr;
  tavik::TK_SpriteView* effect = nullptr;

 protected:
  friend class tavik::TK_View;
  CompleteWindow();

 private:
  struct Line {
    tavik::ViewPtr<tavik::TK_ViewLayoutH> layout;
    tavik::TK_SpriteView* icon = nullptr;
    tavik::ViewPtr<BitmapText> text;
  };
  void makeLine(Line& line, const char* icon, const char* text);
  void reveal(std::uint32_t index);
  void onLevels(runtime::Event&);
  void onRestart(runtime::Event&);
  void onNext(runtime::Event&);
  void onHidden(const tavik::WindowRecord&);

  std::array<Line, 3> lines_;
  tavik::ViewPtr<tavik::TK_ViewLayoutV> statsOwner_;
  std::array<tavik::ViewPtr<GameButton>, 3> buttonOwners_;
  tavik::ViewPtr<HappyHero> sunnyOwner_;
};

}  // namespace script
