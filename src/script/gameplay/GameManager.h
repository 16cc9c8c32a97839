#pragma once
#include <cstdint>
#include <memory>
#include <string_view>

#include "tavik/platform/core/TK_GameManager.h"
#include "tavik/platform/display/screenManager/FaderRecord.h"
#include "tavik/platform/progress/TK_GameProgress.h"
#include "tavik/platform/progress/TK_GameScore.h"

namespace runtime {
class Event;
class Stage;
}  // namespace runtime
namespace tavik {
class TK_ClipController;
}  // namespace tavik

namespace script {

class Game;
class GameController;
class ScreenManager;
struct StartOptions;

namespace detail {
// What the level flow makes before the engine's game manager is set up over it: the SDK started
// (Dovra.init), then the game object with a new Core and options, then the menu screen manager
// for that game.
struct GameManagerParts {
  GameManagerParts();
  tavik::ViewPtr<Game> gameOwner;
  tavik::ViewPtr<ScreenManager> screenManagerOwner;
};
}  // namespace detail

// The spine of the game's flow for the whole run: owns the game object, the menu screen manager,
// the controller, the progress record and its save slot, and chooses the music. GameRoot makes
// it once the art is rendered (TK_View::construct) and shows its view.
//
// A screen change passes through a middle (with a fader when the screen manager has one for the
// pair, at once otherwise) whose listeners run newest first: the one-shot step of that change
// (level start, restart or respawn), then the save of the progress to slot "slot" (written
// atomically; a slot that cannot be read was kept aside when it was opened), then the menus'
// clearing of the windows. The progress is also saved as soon as a won level is merged into it
// (the complete window opens) and when the application quits. A request for a restart, the next
// level or another level drops the completion and death countdowns still pending, so that none
// fires during or after its fade.
// Keys R and Esc act only while the "Game" screen shows an open level. Main thread.
class GameManager : private detail::GameManagerParts, public tavik::TK_GameManager {
 public:
  static constexpr const char* CLASS_NAME = "script.gameplay.GameManager";
  static constexpr std::int32_t COMPLETE_DELAY = 100;
  static constexpr std::int32_t RESPAWN_DELAY = 70;
  static constexpr const char* SAVEGAME_SLOT = "slot";
  static constexpr std::int32_t KEY_R = 82;
  static constexpr std::int32_t KEY_ESCAPE = 27;
  static constexpr std::int32_t KEY_SPACE = 32;
  // Ticks a used-up walkthrough waits for the level to be decided before a run that asked for it
  // ends.
  static constexpr std::int32_t WALKTHROUGH_GRACE = 300;

  // The run's options (not owned), read when the manager is made; null: a plain start.
  static inline StartOptions* startOptions = nullptr;

  GameManager();
  ~GameManager() override;
  void dispose() override;

  // The keys' actions.
  void onPressR();
  void onPressEscape();
  void onPressSpace();

  ScreenManager* screenManager;
  Game* game;
  GameController* controller() const { return controller_.get(); }
  tavik::TK_GameProgress gameProgress;
  std::shared_ptr<tavik::TK_GameScore> gameScore;
  std::uint32_t levelNumber = 0;
  std::int32_t maxHeroHealth = 3;
  std::int32_t lastLevel = 0;

 protected:
  void onStartLevel(int number = -1) override;
  void onNextLevel() override;
  void onRestartLevel() override;
  void onCompleteLevel() override;
  void onGameOver() override;

 private:
  // The "Game" screen shows an open level.
  bool playing() const;
  using MiddleStep = tavik::TK_Signal<const tavik::FaderRecord&>::Callback;
  // The one-shot step for the next middle, then the change to "Game".
  void changeToGame(const MiddleStep& step);
  void cancelCountdowns();
  void lastLevelCheck();
  void raiseStage(const char* type) const;
  // The document of a level: the run's own, else the compiled-in one.
  std::string_view levelDocument(std::uint32_t level) const;

  // Middle steps.
  void levelStartStep(const tavik::FaderRecord& record);
  void restartStep(const tavik::FaderRecord& record);
  void respawnStep(const tavik::FaderRecord& record);
  void saveProgress(const tavik::FaderRecord& record);
  // The progress record, with the sound and music switches, to slot "slot".
  void saveSlot();
  // Screen and window rules.
  void screenShown(const tavik::ScreenRecord& record);
  void windowShown(const tavik::WindowRecord& record);
  void completionSteps();

  void onAddedToStage(runtime::Event& event);
  void onKeyDown(runtime::Event& event);
  void onEnterFrame(runtime::Event& event);
  void onExiting(runtime::Event& event);
  void decide(bool completed);

  std::unique_ptr<GameController> controller_;
  std::unique_ptr<tavik::TK_ClipController> menuClips_;
  runtime::Stage* keyStage_ = nullptr;
  std::shared_ptr<const bool> keyStageAlive_;
  bool walkthroughStarted_ = false;
  std::int32_t idleTicks_ = 0;
};

}  // namespace script
