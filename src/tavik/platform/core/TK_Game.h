#pragma once
#include "tavik/platform/display/views/TK_ViewContainer.h"
#include "tavik/platform/events/GameFlowRecord.h"
#include "tavik/platform/signals/TK_Signal.h"
#include "tavik/platform/tweener/TK_Tweener.h"

namespace tavik {

class TK_GameController;

// The engine's game base: the game object is a view that the game screen shows; it raises
// "tk_levelCompleted" and "tk_gameOver" on onGameEvent and answers the game-flow base's pause,
// resume, restart and stop. Every hook is legal with no level open. Made directly
// (TK_View::construct) once, before the game manager, and kept for the run.
class TK_Game : public TK_ViewContainer {
 public:
  TK_Game();
  ~TK_Game() override;

  TK_Signal<GameFlowRecord&>& onGameEvent() const { return *onGameEvent_; }

  // Pauses the level's play until startGame().
  virtual void pauseGame() {}
  // Starts or resumes the level's play.
  virtual void startGame() {}
  // Puts the open level back to its start. The base drops the tweens and timeouts of `tweener`.
  virtual void restartLevel();
  // Closes the open level. The base drops the tweens and timeouts of `tweener`.
  virtual void clear();

  // Keeps the controller (not owned; it lives as long as the game) and calls on it, in this
  // order, setGameObject(this), onConnected() and startStandardController().
  void setController(TK_GameController* controller);
  TK_GameController* controller() const { return controller_; }

  // The game's own tweener: owner-driven, stepped once per game tick by the game's update.
  TK_Tweener tweener;

 private:
  PoolPtr<TK_Signal<GameFlowRecord&>> onGameEvent_;
  TK_GameController* controller_ = nullptr;
};

}  // namespace tavik
