/*
 * Turns requests and outcomes of play into screen changes, windows, saves and reports. A request
 * to start, restart or respawn leaves a one-shot step for the middle of the change, and that step
 * does the work on the game. A win or a death instead starts a delay on the game's tweener that
 * ends in a window or a respawn, and it is the showing of the window that merges the score and
 * settles the result. levelNumber ties these together: it has to be set before a change begins,
 * because the step, the music, the score and the reports read it later.
 */
#include "script/gameplay/GameManager.h"

#include <algorithm>
#include <string>

#include "runtime/Application.h"
#include "runtime/Errors.h"
#include "runtime/KeyboardEvent.h"
#include "runtime/Log.h"
#include "runtime/ProcessState.h"
#include "runtime/Sound.h"
#include "runtime/Stage.h"
#include "script/Core.h"
#include "script/Settings.h"
#include "script/branding/Dovra.h"
#include "script/constants/Screens.h"
#include "script/constants/Windows.h"
#include "script/controls/GameController.h"
#include "script/gameplay/Game.h"
#include "script/gameplay/Levels.h"
#include "script/gameplay/MapOptions.h"
#include "script/gameplay/PhysicOptions.h"
#include "script/main/StartOptions.h"
#include "script/media/Music.h"
#include "script/menu/ScreenManager.h"
#include "script/menu/screens/GameScreen.h"
#include "script/menu/screens/LevelsScreen.h"
#include "script/menu/windows/CompleteWindow.h"
#include "script/menu/windows/GameMenuWindow.h"
#include "tavik/platform/constatns/TK_GlobalConstants.h"
#include "tavik/platform/core/TK_Core.h"
#include "tavik/platform/display/TK_ClipController.h"
#include "tavik/platform/events/TK_GameEvent.h"
#include "tavik/platform/media/TK_MusicPlayer.h"
#include "tavik/platform/media/TK_SoundPlayer.h"
#include "tavik/platform/utils/TK_WalkPlayer.h"

namespace script {

using tavik::TK_GameEvent;

namespace {
// The constant exists only so that its initialiser registers the reset; the options are not owned,
// so a pointer left from one run must not reach the next.
[[maybe_unused]] const bool resetRegistered =
    runtime::ProcessState::addReset(runtime::ProcessState::Layer::Game, [] { GameManager::startOptions = nullptr; });
}  // namespace

namespace detail {

GameManagerParts::GameManagerParts() {
  Dovra::init();
  gameOwner = tavik::TK_View::construct<Game>();
  // The game gets its core and options before the screen manager is built on it.
  gameOwner->create(std::make_unique<Core>(), std::make_unique<MapOptions>(), std::make_unique<PhysicOptions>());
  screenManagerOwner = tavik::TK_View::construct<ScreenManager>(gameOwner.get());
}

}  // namespace detail

// The parts are the first base, so they are built before the engine's manager, which already needs
// both pointers in its own constructor.
GameManager::GameManager()
    : tavik::TK_GameManager(screenManagerOwner.get(), gameOwner.get()),
      screenManager(screenManagerOwner.get()),
      game(gameOwner.get()),
      gameProgress(Settings::TOTAL_LEVELS, 1, false) {
  controller_ = std::make_unique<GameController>();
  game->setController(controller_.get());
  // A track whose sound class is not found is left out, and the rest are still registered.
  for (const char* track : Music::TRACKS)
    if (auto sound = runtime::Sound::byClass(track)) musicPlayer->registerTrack(sound);
  musicPlayer->setCurrentTrack(Music::MENU_TRACK);
  screenManager->onShowWidnow().add(runtime::delegate<&GameManager::windowShown>(this));
  screenManager->onShowScreen().add(runtime::delegate<&GameManager::screenShown>(this));
  // This listener is permanent and joins after the screen manager's own construction; the one-shot
  // steps join later still. With the newest running first, a step's changes are already in place
  // when the save runs.
  screenManager->onMiddleFade().add(runtime::delegate<&GameManager::saveProgress>(this));
  // A level asked for by the run's options opens at once, in place of the title screen.
  const bool askedLevel = startOptions && startOptions->level >= 1 && startOptions->level <= Settings::TOTAL_LEVELS;
  if (!askedLevel) screenManager->changeScreen(Screens::MAIN);

  gameScore = gameProgress.loadGame(SAVEGAME_SLOT);
  // The saved switches are applied to the players here; from then on the players hold the current
  // values and saveSlot reads them back.
  tavik::TK_SoundPlayer::setEnabled(gameScore->enableSound);
  musicPlayer->switchMusic(gameScore->enableMusic);
  // The levels screen shares this record, so a score merged later is seen there without another
  // load.
  screenManager->levelsScreen->gameScore = gameScore;
  lastLevel = static_cast<std::int32_t>(gameScore->solvedLevels());
  Dovra::setLastLevel(lastLevel);

  addEventCallback(runtime::Event::ADDED_TO_STAGE, runtime::delegate<&GameManager::onAddedToStage>(this));
  runtime::Application::instance().addEventListener(runtime::Event::EXITING,
                                                    runtime::delegate<&GameManager::onExiting>(this));
  menuClips_ = std::make_unique<tavik::TK_ClipController>(screenManager);
  addEnterFrame(runtime::delegate<&GameManager::onEnterFrame>(this));

  if (askedLevel) {
    // Set directly rather than through onStartLevel, which would begin a change of screen before
    // the level is open.
    levelNumber = static_cast<std::uint32_t>(startOptions->level);
    // As at the middle of a change into the game; then "Game" is the first screen, shown at once.
    // A level that cannot be opened has sent the player to "Levels" instead.
    levelStartStep(tavik::FaderRecord{});
    if (game->levelOpen()) screenManager->changeScreen(Screens::GAME);
  } else if (startOptions && startOptions->level != 0) {
    // Only numbers out of range come here. A level of -1 reads as "the current one", and with
    // levelNumber still 0 nothing happens; -5 is traced and refused. Either way the title screen
    // stays.
    onStartLevel(startOptions->level);
  }
}

// The controller leaves the game before the game goes; the screens leave the game's view first.
GameManager::~GameManager() {
  // The clip controller works on the screen manager, so it goes before it. Releasing the owners
  // here also puts the screens and the game ahead of the engine base's destructor; left to the
  // parts base, they would go after it.
  menuClips_.reset();
  controller_.reset();
  screenManagerOwner.reset();
  gameOwner.reset();
}

void GameManager::dispose() {
  if (!disposed) {
    removeEnterFrame(runtime::delegate<&GameManager::onEnterFrame>(this));
    removeEventCallback(runtime::Event::ADDED_TO_STAGE, runtime::delegate<&GameManager::onAddedToStage>(this));
    runtime::Application::instance().removeEventListener(runtime::Event::EXITING,
                                                         runtime::delegate<&GameManager::onExiting>(this));
    // The stage is not owned and may be gone already; the token tells whether the pointer can
    // still be used.
    if (keyStage_ && keyStageAlive_ && *keyStageAlive_)
      keyStage_->removeEventListener(runtime::KeyboardEvent::KEY_DOWN, runtime::delegate<&GameManager::onKeyDown>(this));
    keyStage_ = nullptr;
    // The parts own the screen manager, so it is only detached here, and only if it is still this
    // view's child.
    if (screenManager->parent() == this) removeView(screenManager);
  }
  tavik::TK_GameManager::dispose();
}

// ---------------------------------------------------------------------------------------------
// Game-flow records

// The step goes on first: a change whose middle comes at once (no fader, nothing to hide) runs it
// from inside changeScreen.
// Leaving a menu for play hides the menus' banner before the level's "Show_Control" (which shows
// the banner of play on phones) can come.
void GameManager::changeToGame(const MiddleStep& step) {
  tavik::TK_Screen* shown = screenManager->currentScreen();
  // A restart or respawn starts from "Game" itself, so no banner event is raised for it.
  if (!shown || shown->name() != Screens::GAME) raiseStage("Hide_Banner");
  screenManager->onMiddleFade().addOnce(step);
  screenManager->changeScreen(Screens::GAME);
}

// Both countdowns are added with this object as their owner, so one removal drops whichever is
// pending.
void GameManager::cancelCountdowns() { game->tweener.remove(this); }

void GameManager::onStartLevel(int number) {
  // -1 keeps the current levelNumber, and any other value must lie between 1 and the total. A
  // refused number returns before anything changes, so pending countdowns go on.
  if (number != -1) {
    if (number < 1 || number > Settings::TOTAL_LEVELS) {
      runtime::trace("GameManager: there is no level " + std::to_string(number) + " to start");
      return;
    }
    levelNumber = static_cast<std::uint32_t>(number);
  }
  // Still 0 means that no level has been chosen yet, so there is nothing to start.
  if (levelNumber == 0) return;
  cancelCountdowns();
  changeToGame(runtime::delegate<&GameManager::levelStartStep>(this));
}

void GameManager::onNextLevel() {
  // The number is raised before the start, so -1 below means the new level: from 4 it becomes 5
  // and level 5 opens. After the last level the number stays and the list is shown.
  if (levelNumber + 1 <= static_cast<std::uint32_t>(Settings::TOTAL_LEVELS)) {
    ++levelNumber;
    raiseStage("Show_Inter");
    onStartLevel(-1);
  } else {
    cancelCountdowns();
    screenManager->changeScreen(Screens::LEVELS);
  }
}

void GameManager::onRestartLevel() {
  cancelCountdowns();
  // The attempt is reported as ended without a win before the change; restartStep reports the new
  // start at the middle.
  Dovra::stopLevel(static_cast<std::int32_t>(levelNumber), false);
  changeToGame(runtime::delegate<&GameManager::restartStep>(this));
}

void GameManager::onCompleteLevel() {
  // The game is paused before the window opens. The score is not touched here but in windowShown,
  // once the window is really shown.
  game->tweener.addTimeoutFrom(this, COMPLETE_DELAY, [this] {
    dispatchGameEvent(TK_GameEvent::PAUSE_GAME);
    screenManager->showWindowByName(Windows::COMPLETE);
  });
}

void GameManager::onGameOver() {
  // Deaths are counted only until the run's result is settled, so later play does not alter the
  // figure.
  if (startOptions && !startOptions->result.decided) ++startOptions->result.deaths;
  game->tweener.addTimeoutFrom(this, RESPAWN_DELAY, [this] {
    // Health is read when the delay ends, not at the moment of death. Any hearts left lead to a
    // respawn in the same level; none lead to the game-over window.
    if (game->healthAmount != 0) {
      changeToGame(runtime::delegate<&GameManager::respawnStep>(this));
    } else {
      screenManager->showWindowByName(Windows::GAME_OVER);
      game->pauseGame();
    }
  });
}

// ---------------------------------------------------------------------------------------------
// Middle steps

std::string_view GameManager::levelDocument(std::uint32_t level) const {
  // The run's own document wins whenever there is an entry, even an empty one, which then fails in
  // levelStartStep instead of falling back to the compiled-in text.
  if (startOptions) {
    auto it = startOptions->levelDocuments.find(static_cast<std::int32_t>(level));
    if (it != startOptions->levelDocuments.end()) return it->second;
  }
  return Levels::getText(static_cast<std::int32_t>(level));
}

void GameManager::levelStartStep(const tavik::FaderRecord&) {
  // The total is set before the level opens and the play starts, so both find the right number of
  // hearts.
  game->healthTotal = maxHeroHealth;
  try {
    std::string_view document = levelDocument(levelNumber);
    // Thrown inside the try so that a missing document takes the same way out as one that cannot
    // be opened: a trace, then the levels screen, with nothing started.
    if (document.empty()) throw runtime::Error("Level_" + std::to_string(levelNumber) + ": the program holds no document");
    game->openLevel(document, levelNumber);
  } catch (const runtime::Error& e) {
    runtime::trace(std::string("GameManager: level ") + std::to_string(levelNumber) + " cannot be opened: " + e.what());
    screenManager->changeScreen(Screens::LEVELS);
    return;
  }
  if (startOptions && !startOptions->walkthrough.empty() && !walkthroughStarted_) {
    // The flag is set before the attempt, so a walkthrough that fails is not tried again and one
    // that works is not replayed at the next level.
    walkthroughStarted_ = true;
    try {
      controller_->initSimulator(startOptions->walkthrough);
    } catch (const runtime::Error& e) {
      runtime::trace(std::string("GameManager: the walkthrough cannot be played: ") + e.what());
    }
  }
  game->startGame();
  // Only a first choice: screenShown sets the level's own track when "Game" is shown.
  musicPlayer->setCurrentTrack(Music::FIRST_LEVELS_TRACK);
  screenManager->gameMenuWindow->setLevelNumber(static_cast<std::int32_t>(levelNumber));
  Dovra::startLevel(static_cast<std::int32_t>(levelNumber));
  lastLevelCheck();
}

void GameManager::restartStep(const tavik::FaderRecord&) {
  // The windows are cleared here, ahead of the screen manager's own clearing later in the same
  // middle, so the level restarts without them.
  screenManager->clearWindows();
  game->restartLevel();
  game->startGame();
  Dovra::startLevel(static_cast<std::int32_t>(levelNumber));
}

// A respawn goes on with the same attempt, so no stop or start is reported.
void GameManager::respawnStep(const tavik::FaderRecord&) { game->respawn(); }

void GameManager::saveProgress(const tavik::FaderRecord&) { saveSlot(); }

void GameManager::saveSlot() {
  // The record is null until the constructor has loaded the slot. The change to the title screen
  // comes earlier and may reach its middle at once, so this test keeps that middle from saving.
  if (!gameScore) return;
  gameScore->enableSound = tavik::TK_SoundPlayer::enabled();
  gameScore->enableMusic = tavik::TK_MusicPlayer::enabled();
  gameProgress.saveGame(SAVEGAME_SLOT, *gameScore);
}

void GameManager::lastLevelCheck() {
  // The value can only grow: at 4, a fifth solved level makes it 5, and winning an old level again
  // leaves it at 5.
  if (gameScore) lastLevel = std::max(lastLevel, static_cast<std::int32_t>(gameScore->solvedLevels()));
  Dovra::setLastLevel(lastLevel);
}

// ---------------------------------------------------------------------------------------------
// Screen and window rules

void GameManager::screenShown(const tavik::ScreenRecord& record) {
  const std::string& name = record.screen->name();
  if (name == Screens::GAME) {
    musicPlayer->setCurrentTrack(Music::trackOfLevel(levelNumber));
  } else if (name == Screens::LEVELS) {
    musicPlayer->setCurrentTrack(Music::MENU_TRACK);
    // Showing the levels list ends the play behind it, whichever way the player got there.
    dispatchGameEvent(TK_GameEvent::STOP_GAME);
    raiseStage("Show_Banner");
  } else if (name == Screens::MAIN) {
    raiseStage("Show_Banner");
  }
}

// The result is settled here rather than where the windows are asked for, so it follows any path
// that opens them.
void GameManager::windowShown(const tavik::WindowRecord& record) {
  const std::string& name = record.window->name();
  if (name == Windows::COMPLETE) {
    completionSteps();
  } else if (name == Windows::GAME_OVER) {
    Dovra::stopLevel(static_cast<std::int32_t>(levelNumber), false);
    decide(false);
  }
}

void GameManager::completionSteps() {
  std::int32_t stars = screenManager->completeWindow->showStats(game);
  // Three stars with the treasure give 3 * 100 + 1000 = 1300; two stars without it give 200.
  std::int32_t score = stars * 100 + (game->baysCollected ? 1000 : 0);
  if (gameScore) gameScore->saveScore(stars, static_cast<std::int32_t>(game->timeElapsed), score, levelNumber);
  saveSlot();
  Dovra::stopLevel(static_cast<std::int32_t>(levelNumber), true, stars);
  // Comes after saveScore, so that the level just won is counted among the solved ones.
  lastLevelCheck();
  if (startOptions) {
    // Filled before decide, which may quit the application. These fields are written at each win,
    // even when the outcome was settled before.
    StartOptions::Result& r = startOptions->result;
    r.completed = true;
    r.level = static_cast<std::int32_t>(levelNumber);
    r.timeElapsed = game->timeElapsed;
    r.starsCollected = game->starsCollected;
    r.starsTotal = game->starsTotal;
    r.stars = stars;
    r.treasure = game->baysCollected;
  }
  decide(true);
}

void GameManager::decide(bool completed) {
  // The first outcome stands; later wins and losses leave it alone.
  if (!startOptions || startOptions->result.decided) return;
  startOptions->result.decided = true;
  startOptions->result.completed = completed;
  if (game) startOptions->result.stateHash = game->stateHash();
  if (controller_->player) startOptions->result.walkthroughFrames = static_cast<std::uint32_t>(controller_->player->timer);
  // A win has its level from completionSteps; a loss gets it here.
  if (!completed) startOptions->result.level = static_cast<std::int32_t>(levelNumber);
  if (startOptions->quitWhenDecided) runtime::Application::instance().quit();
}

void GameManager::onExiting(runtime::Event&) { saveSlot(); }

void GameManager::raiseStage(const char* type) const {
  // With no stage the event is dropped, so callers need not test for one.
  if (runtime::Stage* stage = tavik::TK_GlobalConstants::STAGE) stage->dispatchEvent(runtime::Event(type));
}

// ---------------------------------------------------------------------------------------------
// Keys

void GameManager::onAddedToStage(runtime::Event&) {
  // Taken off at the first call, so being added to a stage again does not attach the keys twice.
  removeEventCallback(runtime::Event::ADDED_TO_STAGE, runtime::delegate<&GameManager::onAddedToStage>(this));
  // Keys reach the display list's stage also while the GPU layer draws the game over it.
  runtime::Stage* stage = gpuMode ? tavik::TK_GlobalConstants::STAGE : bmdStage();
  if (!stage || keyStage_) return;
  keyStage_ = stage;
  // Kept beside the raw pointer so that dispose can tell whether the stage still exists.
  keyStageAlive_ = stage->lifeToken();
  stage->addEventListener(runtime::KeyboardEvent::KEY_DOWN, runtime::delegate<&GameManager::onKeyDown>(this));
}

void GameManager::onKeyDown(runtime::Event& event) {
  auto* key = dynamic_cast<runtime::KeyboardEvent*>(&event);
  if (!key) return;
  if (key->keyCode == KEY_R) {
    onPressR();
  } else if (key->keyCode == KEY_ESCAPE) {
    onPressEscape();
  } else if (key->keyCode == KEY_SPACE) {
    onPressSpace();
  }
}

bool GameManager::playing() const {
  // Both tests are needed: the screen may be another one while a level is open, and the screen
  // alone does not prove that a level opened.
  return screenManager->currentScreen() == screenManager->gameScreen && game->levelOpen();
}

void GameManager::onPressR() {
  // A restart needs no window, so R works in mid-play as well as over an open window.
  if (!playing() || screenManager->currentFader()) return;
  tavik::TK_Window* window = screenManager->currentWindow();
  if (window && (window->locked() || window->isHiding)) return;
  onRestartLevel();
  if (window) window->setLocked(true);
}

// Escape, Space and R act only where a click could: never under a running fade (which covers the
// buttons, and whose middle clears every window without resuming the game), and never on a window
// that is already on its way out or has taken an action (a button's press, an earlier key); a key
// that acts on a window locks it, as a button's press does.
void GameManager::onPressEscape() {
  if (!playing() || screenManager->currentFader()) return;
  tavik::TK_Window* window = screenManager->currentWindow();
  if (!window) {
    dispatchGameEvent(TK_GameEvent::PAUSE_GAME);
    // Play is paused first, so it does not run on behind the opening menu; on the way back it
    // resumes as soon as the menu starts to close.
    screenManager->showWindowByName(Windows::GAME_MENU);
  } else if (window->name() == Windows::GAME_MENU && window->isShowed() && !window->locked()) {
    dispatchGameEvent(TK_GameEvent::RESUME_GAME);
    window->closeWindow();
  }
}

void GameManager::onPressSpace() {
  tavik::TK_Window* window = screenManager->currentWindow();
  if (!window || window->locked() || window->isHiding || screenManager->currentFader()) return;
  if (window->name() == Windows::COMPLETE) {
    // Locked before the action, so a second press finds the lock and cannot skip a level.
    window->setLocked(true);
    onNextLevel();
  } else if (window->name() == Windows::GAME_OVER) {
    window->setLocked(true);
    onRestartLevel();
  }
}

void GameManager::onEnterFrame(runtime::Event&) {
  if (menuClips_) menuClips_->update();
  // The rest matters only to a run that is to quit by itself, and stops once its result is
  // settled.
  if (!startOptions || !startOptions->quitWhenDecided || startOptions->result.decided) return;
  // The count rises only after the walkthrough has ended: 299 such frames do nothing and the 300th
  // settles the run as not completed. A win in between settles it first, and the line above then
  // returns.
  if (controller_->player && controller_->walkthroughEnded() && ++idleTicks_ >= WALKTHROUGH_GRACE) decide(false);
}

}  // namespace script
