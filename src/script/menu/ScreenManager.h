#pragma once
// STAND-IN for the menus' screen manager until the menus land: the three screens and four
// windows registered by name, one fader for "Levels" to "Game", "Game" to "Levels" and "Game" to
// "Game", and the windows cleared at the middle of every screen change. Made once by the level
// flow with the game (whose HUD must exist) and owned by it; owns its screens, windows and fader.
#include "tavik/platform/display/screenManager/TK_ScreenManager.h"

namespace script {

class CompleteWindow;
class Fader;
class Game;
class GameMenuWindow;
class GameOverWindow;
class GameScreen;
class LevelsScreen;
class MainScreen;
class SettingsWindow;

class ScreenManager : public tavik::TK_ScreenManager {
 public:
  static constexpr const char* QUALIFIED_NAME = "script.menu.ScreenManager";

  explicit ScreenManager(Game* game);
  ~ScreenManager() override;
  void dispose() override;

  MainScreen* mainScreen;
  LevelsScreen* levelsScreen;
  GameScreen* gameScreen;
  SettingsWindow* settingsWindow;
  CompleteWindow* completeWindow;
  GameMenuWindow* gameMenuWindow;
  GameOverWindow* gameOverWindow;

 private:
  void onMiddle(const tavik::FaderRecord& record);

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
