/*
 * Turns game events into calls on the game. Events arrive over two signals, the game's own and the
 * manager's onGameEvent_, and gameEventCallback listens to both. Shown screens and windows feed
 * the second one through forwardGameEvent, so other listeners on onGameEvent_ hear their events
 * too, while the game's events go straight to the callback and are not dispatched again.
 */
#include "tavik/platform/core/TK_GameManager.h"

#include "tavik/platform/core/TK_Game.h"
#include "tavik/platform/display/screenManager/TK_ScreenManager.h"
#include "tavik/platform/errors/TK_CoreErrors.h"
#include "tavik/platform/events/TK_GameEvent.h"
#include "tavik/platform/media/TK_MusicPlayer.h"
#include "tavik/platform/media/TK_SoundPlayer.h"

namespace tavik {
namespace {

// Called from the initializer list, so both pointers are checked before the constructor body uses
// them, though only the screen manager is passed on.
TK_ScreenManager* validated(TK_ScreenManager* screenManager, TK_Game* game) {
  if (!screenManager || !game) TK_CoreErrors::screenManagerError();
  return screenManager;
}

}  // namespace

TK_GameManager::TK_GameManager(TK_ScreenManager* screenManager, TK_Game* game)
    : musicPlayer(nullptr),
      soundPlayer(nullptr),
      screenManager_(validated(screenManager, game)),
      game_(game),
      onGameEvent_(TK_Signal<GameFlowRecord&>::create()) {
  musicPlayer = TK_MusicPlayer::getInstance();
  soundPlayer = TK_SoundPlayer::getInstance();
  // The show signals attach and the hidden signals detach, so a screen or window is listened to
  // only between the two.
  screenManager_->onShowScreen().add(runtime::delegate<&TK_GameManager::attachScreen>(this));
  screenManager_->onShowWidnow().add(runtime::delegate<&TK_GameManager::attachWindow>(this));
  screenManager_->onScreenHidden().add(runtime::delegate<&TK_GameManager::detachScreen>(this));
  screenManager_->onWindowHidden().add(runtime::delegate<&TK_GameManager::detachWindow>(this));
  addView(screenManager_);
  game_->onGameEvent().add(runtime::delegate<&TK_GameManager::gameEventCallback>(this));
  onGameEvent_->add(runtime::delegate<&TK_GameManager::gameEventCallback>(this));
}

TK_GameManager::~TK_GameManager() = default;

void TK_GameManager::dispatchGameEvent(const std::string& type) {
  GameFlowRecord record{type};
  onGameEvent_->dispatch(record);
}

void TK_GameManager::dispatchGameEvent(const std::string& type, GameFlowRecord& args) {
  // A type already in args is overwritten, and the caller's record keeps the new one.
  args.type = type;
  onGameEvent_->dispatch(args);
}

void TK_GameManager::onStartLevel(int) {}
void TK_GameManager::onPauseGame() { game_->pauseGame(); }
void TK_GameManager::onRestartLevel() { game_->restartLevel(); }

// A type that matches none of the names is ignored, so other events may pass through here.
// PAUSE_GAME stops the ticks and keeps the level; STOP_GAME calls clear(), which closes the level.
void TK_GameManager::gameEventCallback(GameFlowRecord& record) {
  const std::string& type = record.type;
  if (type == TK_GameEvent::RESTART_LEVEL) {
    onRestartLevel();
  } else if (type == TK_GameEvent::PAUSE_GAME) {
    onPauseGame();
  } else if (type == TK_GameEvent::RESUME_GAME) {
    game_->startGame();
  } else if (type == TK_GameEvent::STOP_GAME) {
    game_->clear();
  } else if (type == TK_GameEvent::GAME_OVER) {
    onGameOver();
  } else if (type == TK_GameEvent::NEXT_LEVEL) {
    onNextLevel();
  } else if (type == TK_GameEvent::LEVEL_COMPLETED) {
    onCompleteLevel();
  } else if (type == TK_GameEvent::START_LEVEL) {
    onStartLevel(record.number);
  }
}

// Passes on the sender's own record, not a copy.
void TK_GameManager::forwardGameEvent(GameFlowRecord& record) { onGameEvent_->dispatch(record); }

void TK_GameManager::attachScreen(const ScreenRecord& record) {
  record.screen->onGameEvent().add(runtime::delegate<&TK_GameManager::forwardGameEvent>(this));
}

void TK_GameManager::detachScreen(const ScreenRecord& record) {
  // The delegate has to match the one attachScreen added, or the listener would stay.
  record.screen->onGameEvent().remove(runtime::delegate<&TK_GameManager::forwardGameEvent>(this));
}

void TK_GameManager::attachWindow(const WindowRecord& record) {
  record.window->onGameEvent().add(runtime::delegate<&TK_GameManager::forwardGameEvent>(this));
}

void TK_GameManager::detachWindow(const WindowRecord& record) {
  record.window->onGameEvent().remove(runtime::delegate<&TK_GameManager::forwardGameEvent>(this));
}

}  // namespace tavik
