#pragma once
#include "tavik/platform/display/screenManager/TK_ScreenManager.h"

namespace script {

class BlackScreen;
class CompleteWindow;
class Fader;
class Game;
class GameBackground;
class GameMenuWindow;
class GameOverWindow;
class GameScreen;
class LevelsScreen;
class MainScreen;
class SettingsWindow;

// The game's screen manager: the screens "Main", "Levels" and "Game" and the windows "settings",
// "complete", "gameMenu" and "gameOver", one fader for "Levels" to "Game", "Game" to "Levels" and
// "Game" to "Game" (every other change passes its middle at once), a dim layer laid over the
// current screen while windows show, and the drifting menu background below everything while a
// menu screen is current. Screens and windows but "Game" and "gameMenu" are placed at the viewport
// centre with scale 1 whenever they become current or start showing. At the middle of every
// screen change the windows are cleared and the dim layer is cut. Made once by the level flow with
// the game, whose HUD must exist (the game screen hears its pause button) and after the stage is
// known; owns its screens, windows, fader, dim layer and background. Listeners added to its
// signals after construction run before its own (signals call the newest first).
class ScreenManager : public tavik::TK_ScreenManager {
 public:
  static constexpr const char* QUALIFIED_NAME = "script.menu.ScreenManager";
  // The menu background's tree rows per frame (px).
  static constexpr double TREES_BACK_STEP = -0.25;
  static constexpr double TREES_FRONT_STEP = -0.5;

  explicit ScreenManager(Game* game);
  ~ScreenManager() override;
  void dispose() override;

  MainScreen* mainScreen = nullptr;
  LevelsScreen* levelsScreen = nullptr;
  GameScreen* gameScreen = nullptr;
  SettingsWindow* settingsWindow = nullptr;
  CompleteWindow* completeWindow = nullptr;
  GameMenuWindow* gameMenuWindow = nullptr;
  GameOverWindow* gameOverWindow = nullptr;

  GameBackground* background() const { return background_.get(); }
  Fader* fader() const { return fader_.get(); }
  BlackScreen* blackScreen() const { return blackScreen_.get(); }
  bool inGameMode() const { return inGameMode_; }

 protected:
  // The engine's step (its tweener, the windows, the screens), then the menu background.
  void update(runtime::Event& event) override;

 private:
  void windowShows(const tavik::WindowRecord& record);
  void windowHides(const tavik::WindowRecord& record);
  void screenShows(const tavik::ScreenRecord& record);
  void onMiddle(const tavik::FaderRecord& record);
  void place(tavik::TK_View* view) const;

  bool inGameMode_ = false;
  tavik::ViewPtr<BlackScreen> blackScreen_;
  tavik::ViewPtr<GameBackground> background_;
  tavik::ViewPtr<MainScreen> main_;
  tavik::ViewPtr<LevelsScreen> levels_;
  tavik::ViewPtr<GameScreen> game_;
  tavik::ViewPtr<SettingsWindow> settings_;
  tavik::ViewPtr<CompleteWindow> complete_;
  tavik::ViewPtr<GameMenuWindow> gameMenu_;
  tavik::ViewPtr<GameOverWindow> gameOver_;
  tavik::ViewPtr<Fader> fader_;
};

}  // namespace script
