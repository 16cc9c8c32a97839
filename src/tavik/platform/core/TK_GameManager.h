#pragma once
#include <string>

#include "tavik/platform/display/screenManager/ScreenRecord.h"
#include "tavik/platform/display/screenManager/WindowRecord.h"
#include "tavik/platform/display/views/TK_ViewContainer.h"
#include "tavik/platform/events/GameFlowRecord.h"
#include "tavik/platform/signals/TK_Signal.h"

namespace tavik {

class TK_Game;
class TK_MusicPlayer;
class TK_ScreenManager;
class TK_SoundPlayer;

// The top view of a game: holds the screen manager as its child view and the game object, hears
// the game-flow records of the game object and of every screen and window on screen (a screen
// from the middle of the change that brings it until its hide has completed, a window from the
// start of its show until its hide has completed) and routes each by type to a hook. Pause,
// resume, stop and restart act on the game object; the other hooks are the game's. Made directly
// (TK_View::construct) once, after the screen manager and the game object, and kept for the run;
// neither is owned. A subclass subscribes to the screen manager's signals after this constructor,
// so its listeners run before the forwarding steps here.
class TK_GameManager : public TK_ViewContainer {
 public:
  // Throws "CORE_ERROR: screenManagerError" for a null screen manager or game object.
  TK_GameManager(TK_ScreenManager* screenManager, TK_Game* game);
  ~TK_GameManager() override;

  // Every forwarded record and every record of dispatchGameEvent, after the router has seen it.
  TK_Signal<GameFlowRecord&>& onGameEvent() const { return *onGameEvent_; }

 protected:
  // Raises a new {type}, or the given record with its type set, on onGameEvent (locks nothing).
  void dispatchGameEvent(const std::string& type);
  void dispatchGameEvent(const std::string& type, GameFlowRecord& args);

  // A "tk_startLevel" record passes its `number` (0 when the sender set none).
  virtual void onStartLevel(int number = -1);
  virtual void onNextLevel() {}
  virtual void onCompleteLevel() {}
  virtual void onGameOver() {}
  // The game object's pauseGame().
  virtual void onPauseGame();
  // The game object's restartLevel().
  virtual void onRestartLevel();

  TK_MusicPlayer* musicPlayer;
  TK_SoundPlayer* soundPlayer;

 private:
  void gameEventCallback(GameFlowRecord& record);
  void forwardGameEvent(GameFlowRecord& record);
  void attachScreen(const ScreenRecord& record);
  void detachScreen(const ScreenRecord& record);
  void attachWindow(const WindowRecord& record);
  void detachWindow(const WindowRecord& record);

  TK_ScreenManager* screenManager_;
  TK_Game* game_;
  PoolPtr<TK_Signal<GameFlowRecord&>> onGameEvent_;
};

}  // namespace tavik
