#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "script/menu/screens/ScreenBase.h"
#include "tavik/platform/display/views/TK_SpriteView.h"
#include "tavik/platform/progress/TK_GameScore.h"

namespace script {

class ArrowButton;
class GameButton;
class LevelButton;
class LevelsTable;

// The screen "Levels": 30 level buttons on two pages of 15 (level n is button ((n - 1) mod 15) + 1
// of page (n - 1) / 15; only the shown page is on the screen), two page arrows and a back button
// to "Main". Each time it is put on the stage it reads `gameScore`, which must be set before:
// levels up to openedLevels are open and show their stars, a score of 1000 or more shows the
// treasure mark. A press on an open level raises {type "tk_startLevel", number}; a page turn keeps
// the screen usable, the start and the back request lock it. The page shown persists between
// visits. Placed at the viewport centre by the screen manager. Made with TK_View::construct.
class LevelsScreen : public ScreenBase {
 public:
  static constexpr int TWEEN_TIME = 25;
  static constexpr std::uint32_t SPACING = 5;
  static constexpr std::uint32_t COLS_IN_TABLE = 5;
  static constexpr std::uint32_t LEVELS_IN_TABLE = 15;
  static constexpr int SCROLL_TWEEN_TIME = 20;
  // Where the board and the pages stand (px from the screen's origin), and the controls.
  static constexpr double TABLE_Y = -36;
  static constexpr double ARROW_X = 305;
  static constexpr double BACK_X = -290;
  static constexpr double BACK_Y = 218;

  ~LevelsScreen() override;
  void dispose() override;

  void showAnimation() override;
  void hideAnimation() override;
  // Shows page k (cut to the last page), with its buttons popping in when it was not shown.
  void changePage(std::uint32_t index);
  // The button of level n (1 to 30), or null.
  LevelButton* levelButton(std::uint32_t number) const;

  std::shared_ptr<tavik::TK_GameScore> gameScore;
  tavik::TK_SpriteView* background = nullptr;
  std::array<LevelsTable*, 2> tables{};
  LevelsTable* currentTable = nullptr;
  std::uint32_t currentIndex = 0;
  GameButton* btnBack = nullptr;
  ArrowButton* btnLeft = nullptr;
  ArrowButton* btnRight = nullptr;

 protected:
  friend class tavik::TK_View;
  LevelsScreen();

 private:
  void refresh(runtime::Event&);
  void onStart(runtime::Event& event);
  void onBack(runtime::Event&);
  void onLeft(runtime::Event&);
  void onRight(runtime::Event&);

  std::array<tavik::ViewPtr<LevelsTable>, 2> tableOwners_;
  std::vector<tavik::ViewPtr<LevelButton>> buttonOwners_;
  tavik::ViewPtr<ArrowButton> leftOwner_;
  tavik::ViewPtr<ArrowButton> rightOwner_;
};

}  // namespace script
