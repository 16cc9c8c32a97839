/*
 * Checks how game flow records travel from the game, screens and windows through the game manager
 * to its hooks and back to the game, and when a controller is started. The recording classes write
 * to one shared log, so the tests can compare the order of calls across objects as well as the
 * calls themselves. Screens and windows are heard only while attached, so several tests step
 * frames to let a hide finish. The log pointer must be set on the game before a record reaches it.
 */
#include "runtime/Sprite.h"
#include "tavik/platform/core/TK_Game.h"
#include "tavik/platform/core/TK_GameController.h"
#include "tavik/platform/core/TK_GameManager.h"
#include "tavik/platform/core/TK_LevelSettings.h"
#include "tavik/platform/errors/TK_CoreErrors.h"
#include "tavik/platform/events/TK_GameEvent.h"
#include "tavik/platform/media/TK_MusicPlayer.h"
#include "tavik/platform/media/TK_SoundPlayer.h"
#include "tavik/screens/ScreenFixtures.h"

namespace screens_test {
namespace {

using tavik::TK_Game;
using tavik::TK_GameController;
using tavik::TK_GameEvent;
using tavik::GameFlowRecord;
using tavik::TK_GameManager;

class RecordingGame : public TK_Game {
 public:
  // Points to the fixture's log, which the manager writes to as well. It has to be set before the
  // first call, since the overrides use it without a check.
  std::vector<std::string>* calls = nullptr;
  void pauseGame() override { calls->push_back("game.pauseGame"); }
  void startGame() override { calls->push_back("game.startGame"); }
  void restartLevel() override {
    // The base runs here and in clear because it drops the tweener's pending timeouts, which a
    // later test relies on. Pause and start only leave a log entry.
    TK_Game::restartLevel();
    calls->push_back("game.restartLevel");
  }
  void clear() override {
    TK_Game::clear();
    calls->push_back("game.clear");
  }
  void raise(const std::string& type, int number = 0) {
    GameFlowRecord r{type, number};
    onGameEvent().dispatch(r);
  }
};

// Records the game's own hooks; `overrideAll` replaces the base's pause and restart too.
class RecordingManager : public TK_GameManager {
 public:
  RecordingManager(TK_ScreenManager* sm, TK_Game* game, std::vector<std::string>* calls, bool overrideAll)
      : TK_GameManager(sm, game), calls(calls), overrideAll(overrideAll) {}
  std::vector<std::string>* calls;
  // When true, the pause and restart hooks stop after their log entry, so the base never passes
  // the call on to the game.
  bool overrideAll;
  void onStartLevel(int number) override { calls->push_back("onStartLevel:" + std::to_string(number)); }
  void onNextLevel() override { calls->push_back("onNextLevel"); }
  void onCompleteLevel() override { calls->push_back("onCompleteLevel"); }
  void onGameOver() override { calls->push_back("onGameOver"); }
  void onPauseGame() override {
    calls->push_back("onPauseGame");
    if (!overrideAll) TK_GameManager::onPauseGame();
  }
  void onRestartLevel() override {
    calls->push_back("onRestartLevel");
    if (!overrideAll) TK_GameManager::onRestartLevel();
  }
  using TK_GameManager::dispatchGameEvent;
  using TK_GameManager::musicPlayer;
  using TK_GameManager::soundPlayer;
};

class GameFlowTest : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    sm = makeManager();
    game = views.make<RecordingGame>();
    // Set straight after creation, before anything can raise a record. The manager under test is
    // not made here, because one test needs its construction to fail.
    game->calls = &calls;
    // Levels and gameMenu do not vanish at once: after a change or close they are still hiding,
    // and frames(3) lets that finish.
    levels = screen<TestScreen>(sm, "Levels", 0, 3);
    screen<TestScreen>(sm, "Game");
    pause = screen<TestWindow>(sm, "gameMenu", 0, 3);
  }
  RecordingManager* makeGameManager(bool overrideAll = false) {
    return views.make<RecordingManager>(sm, game, &calls, overrideAll);
  }
  // Swapping hands over the log and leaves it empty, so each expectation covers only the calls
  // since the last one.
  std::vector<std::string> takeCalls() {
    std::vector<std::string> out;
    out.swap(calls);
    return out;
  }

  TK_ScreenManager* sm = nullptr;
  RecordingGame* game = nullptr;
  TestScreen* levels = nullptr;
  TestWindow* pause = nullptr;
  std::vector<std::string> calls;
};

TEST_F(GameFlowTest, RecordsAreRoutedByTypeToTheirHandlers) {
  auto* gm = makeGameManager();
  EXPECT_EQ(sm->parent(), gm);
  EXPECT_EQ(gm->musicPlayer, tavik::TK_MusicPlayer::getInstance());
  EXPECT_EQ(gm->soundPlayer, tavik::TK_SoundPlayer::getInstance());
  // The expected logs show who acts: for a restart the manager's hook comes first and its base
  // then calls the game, while resume and stop reach the game with no hook before it. An unknown
  // type leaves the log empty.
  struct Case {
    const char* type;
    int number;
    Log expected;
  } cases[] = {
      {TK_GameEvent::START_LEVEL, 7, {"onStartLevel:7"}},
      {TK_GameEvent::START_LEVEL, 0, {"onStartLevel:0"}},  // no number: 0, not the default
      {TK_GameEvent::RESTART_LEVEL, 0, {"onRestartLevel", "game.restartLevel"}},
      {TK_GameEvent::NEXT_LEVEL, 0, {"onNextLevel"}},
      {TK_GameEvent::PAUSE_GAME, 0, {"onPauseGame", "game.pauseGame"}},
      {TK_GameEvent::RESUME_GAME, 0, {"game.startGame"}},
      {TK_GameEvent::GAME_OVER, 0, {"onGameOver"}},
      {TK_GameEvent::LEVEL_COMPLETED, 0, {"onCompleteLevel"}},
      {TK_GameEvent::STOP_GAME, 0, {"game.clear"}},
      {"tk_somethingElse", 0, {}},
  };
  for (const Case& c : cases) {
    // Each case runs twice, once through the game's own signal and once through the manager's
    // dispatch, and both routes must end in the same calls.
    game->raise(c.type, c.number);
    EXPECT_EQ(takeCalls(), c.expected) << c.type << " from the game";
    GameFlowRecord r{"", c.number};
    gm->dispatchGameEvent(c.type, r);
    EXPECT_EQ(takeCalls(), c.expected) << c.type << " from the manager";
  }
}

// Resume and stop are the base's own: they reach the game even when every hook is overridden.
TEST_F(GameFlowTest, ResumeAndStopCannotBeOverridden) {
  auto* gm = makeGameManager(true);
  gm->dispatchGameEvent(TK_GameEvent::RESUME_GAME);
  gm->dispatchGameEvent(TK_GameEvent::STOP_GAME);
  gm->dispatchGameEvent(TK_GameEvent::PAUSE_GAME);
  // Pause is the contrast: its base is bypassed, so onPauseGame appears without game.pauseGame,
  // while the other two still arrive.
  EXPECT_EQ(takeCalls(), (Log{"game.startGame", "game.clear", "onPauseGame"}));
}

// Records of a screen reach the manager from the middle of the change that brings it until its
// hide has completed.
TEST_F(GameFlowTest, OnlyShownScreensAreHeard) {
  makeGameManager();
  levels->dispatchGameEvent(TK_GameEvent::PAUSE_GAME);  // not on screen yet
  EXPECT_TRUE(takeCalls().empty());
  sm->changeScreen("Levels");
  levels->dispatchGameEvent(TK_GameEvent::PAUSE_GAME);
  EXPECT_EQ(takeCalls(), (Log{"onPauseGame", "game.pauseGame"}));

  sm->changeScreen("Game");
  levels->dispatchGameEvent(TK_GameEvent::NEXT_LEVEL);  // still hiding: heard
  EXPECT_EQ(takeCalls(), (Log{"onNextLevel"}));
  frames(3);
  levels->dispatchGameEvent(TK_GameEvent::PAUSE_GAME);  // hidden: not routed
  EXPECT_TRUE(takeCalls().empty());
}

// A window is heard from the start of its show until its hide has completed, so the pause window's
// resume button, which closes the window and then raises its record, is heard. A listener that
// subscribes after the game manager was made runs before its attach step.
TEST_F(GameFlowTest, WindowsAreHeardUntilTheirHideHasCompleted) {
  makeGameManager();
  sm->changeScreen("Game");
  // The record raised inside this callback is expected to go nowhere, as the manager has not
  // attached the window at that moment. The same record sent after showWindowByName returns is
  // heard.
  sm->onShowWidnow().addOnce(tavik::TK_Signal<const WindowRecord&>::Callback::closure(
      [&](const WindowRecord& r) { static_cast<TestWindow*>(r.window)->dispatchGameEvent("tk_pauseGame"); }));
  sm->showWindowByName("gameMenu");
  EXPECT_TRUE(takeCalls().empty());
  pause->dispatchGameEvent(TK_GameEvent::PAUSE_GAME);
  EXPECT_EQ(takeCalls(), (Log{"onPauseGame", "game.pauseGame"}));

  pause->closeWindow();
  pause->dispatchGameEvent(TK_GameEvent::RESUME_GAME);
  EXPECT_EQ(takeCalls(), (Log{"game.startGame"}));
  frames(3);
  pause->dispatchGameEvent(TK_GameEvent::RESUME_GAME);
  EXPECT_TRUE(takeCalls().empty());
}

TEST_F(GameFlowTest, MissingScreenManagerOrGameIsAMisuseError) {
  for (bool noManager : {true, false}) {
    // The first pass leaves out the screen manager, the second the game, and both give the same
    // error text. ADD_FAILURE is reached only when nothing was thrown.
    try {
      TK_View::construct<TK_GameManager>(noManager ? nullptr : sm, noManager ? static_cast<TK_Game*>(game) : nullptr);
      ADD_FAILURE();
    } catch (const tavik::CoreError& e) {
      EXPECT_STREQ(e.what(), "CORE_ERROR: screenManagerError");
    }
  }
  // A failed construction must not have taken the screen manager as its child.
  EXPECT_EQ(sm->parent(), nullptr);
}

// Closing or restarting a level drops the game tweener's pending timeouts.
TEST_F(GameFlowTest, StopAndRestartDropTheGameTweenersTimeouts) {
  auto* gm = makeGameManager();
  for (const char* type : {TK_GameEvent::STOP_GAME, TK_GameEvent::RESTART_LEVEL}) {
    bool fired = false;
    // The timeout is due after 70 updates and 80 are run, so it would have fired had it survived
    // the record.
    game->tweener.addTimeout(70, [&] { fired = true; });
    gm->dispatchGameEvent(type);
    for (int i = 0; i < 80; ++i) game->tweener.update();
    EXPECT_FALSE(fired) << type;
  }
  game->clear();  // no level open: fine
  EXPECT_TRUE(game->tweener.isEmpty());
}

class RecordingController : public TK_GameController {
 public:
  std::vector<std::string> calls;
  // The entry tells whether the game was already known when the hook ran; the next one does the
  // same for the stage.
  void onConnected() override { calls.push_back(getGameObject() ? "onConnected:game" : "onConnected:none"); }
  void addStandardEvents() override { calls.push_back(bmdStage() ? "addStandardEvents:stage" : "none"); }
};

TEST_F(GameFlowTest, ControllerStartsOnceTheGameViewIsOnTheStage) {
  auto waiting = std::make_unique<RecordingController>();
  EXPECT_EQ(waiting->bmdStage(), stage.get());  // never started: the global stage
  EXPECT_EQ(waiting->getGameObject(), nullptr);

  // The controller is built while there is no global stage and must still find the stage later, so
  // it cannot depend on what was set at construction.
  tavik::TK_GlobalConstants::STAGE = nullptr;
  auto owned = std::make_unique<RecordingController>();
  RecordingController* late = owned.get();
  tavik::TK_GlobalConstants::STAGE = stage.get();
  game->setController(late);
  EXPECT_EQ(game->controller(), late);
  EXPECT_EQ(late->getGameObject(), game);
  EXPECT_EQ(late->calls, (Log{"onConnected:game"}));
  auto holder = std::make_shared<runtime::Sprite>();
  holder->addChild(game->bmdView);  // not on the stage yet
  EXPECT_EQ(late->calls.size(), 1u);
  stage->addChild(holder);
  EXPECT_EQ(late->calls, (Log{"onConnected:game", "addStandardEvents:stage"}));
  EXPECT_EQ(late->bmdStage(), stage.get());
  // Leaving the stage and coming back must not add the listeners again: the log stays at two
  // entries.
  stage->removeChild(holder.get());
  stage->addChild(holder);
  EXPECT_EQ(late->calls.size(), 2u);

  // Already on the stage: the listeners go in during setController itself.
  auto ready = std::make_unique<RecordingController>();
  auto* other = views.make<RecordingGame>();
  stage->addChild(other->bmdView);
  // The view is on the stage already, so both hooks run inside this call, the connection first and
  // the listeners after it.
  other->setController(ready.get());
  EXPECT_EQ(ready->calls, (Log{"onConnected:game", "addStandardEvents:stage"}));
}

TEST(LevelSettings, KeepsAnyNamedValue) {
  tavik::TK_LevelSettings settings;
  settings.set("levelTime", "120");
  EXPECT_EQ(settings.get("levelTime")->asString(), "120");
  EXPECT_FALSE(settings.has("music"));
  // A missing name gives null rather than a default, so callers check has or the result before
  // using it.
  EXPECT_EQ(settings.get("music"), nullptr);
}

}  // namespace
}  // namespace screens_test
