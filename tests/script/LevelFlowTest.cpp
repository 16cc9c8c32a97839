// The level flow end to end, headless over the stand-in menus and objects: screens, fades, keys,
// completion, deaths and respawns, restarts, the music, the save slot and the reports.
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <sstream>

#include "FlowFixture.h"
#include "RecordingSendra.h"
#include "runtime/AtomicFile.h"
#include "runtime/Clock.h"
#include "runtime/FrameLoop.h"
#include "runtime/SharedObject.h"
#include "runtime/TempDataDir.h"
#include "script/gameplay/GameManager.h"
#include "script/objects/gear/Exit.h"
#include "script/main/StartOptions.h"
#include "script/menu/ScreenManager.h"
#include "script/menu/screens/GameScreen.h"
#include "script/menu/screens/LevelsScreen.h"
#include "script/menu/screens/MainScreen.h"
#include "script/menu/windows/CompleteWindow.h"
#include "script/menu/components/BitmapText.h"
#include "script/menu/components/buttons/LevelButton.h"
#include "script/menu/gui/PauseButton.h"
#include "script/menu/windows/GameMenuWindow.h"
#include "tavik/platform/events/TK_GameEvent.h"
#include "tavik/platform/media/TK_MusicPlayer.h"
#include "tavik/platform/media/TK_SoundPlayer.h"

namespace flow {
namespace {

using script::GameManager;
using tavik::TK_GameEvent;

// Level 1: a star and the exit (open) a short roll from the hero. Level 2: the hero alone. Level
// 3: the hero above spikes. Level 16: the hero alone.
const std::string kExitLevel = room(object("Hero", 100, 391) + object("Star", 200, 391) +
                                    object("Exit", 300, 370, {{"stars", "number", "0"}}));
const std::string kPlainLevel = room(object("Hero", 100, 391));
// Ten cells make up the last row, and the fifth, Eba, lies under the hero at x 315. The hero falls
// onto it without a key being pressed, so a test gets its death just by running frames.
const std::string kSpikesLevel =
    room(object("Hero", 315, 250), {"*", "*", "*", "*", "*", "*", "Cba Cba Cba Cba Eba Cba Cba Cba Cba Cba"});

// Runs the complete game on a virtual clock. A test sets options or fills the save slot first,
// calls start, drives the game with buttons, keys and frames, and then reads the screen, the
// recorder, the window list and the reports to the SDK. Calling start and stop again within one
// test acts like a second launch over the same save data.
class LevelFlow : public ::testing::Test {
 protected:
  // Much of what is set here is static and shared by the whole process, so TearDown has to undo it
  // for the next test.
  void SetUp() override {
    script::GameButton::isPressed = false;
    script::GameClasses::install();
    runtime::AssetPaths::setRootForTests(RQ_SOURCE_DIR "/assets");
    objects_test::fileObjectArt();  // the objects' pictures with their frames, before the plain ones
    pictures = std::make_unique<game_world::PlainPictures>();
    pictures->fileMissing();
    // Closes stores that an earlier test left open, so that loading reads the files of this test's
    // own data directory.
    runtime::SharedObject::closeAllForTests();
    runtime::Clock::useVirtualTime();
    stage = std::make_shared<runtime::Stage>();
    tavik::TK_GlobalConstants::STAGE = stage.get();
    // The call returns the sink that was active before, kept so that TearDown can put it back. The
    // new one captures this and must not outlive the fixture.
    sink = runtime::setTraceSink([this](std::string_view line) { traces.emplace_back(line); });
    // Level 30 uses the document with the exit, so the last level can be completed as well.
    options.levelDocuments = {{1, kExitLevel}, {2, kPlainLevel}, {3, kSpikesLevel}, {16, kPlainLevel}, {30, kExitLevel}};
    GameManager::startOptions = &options;
  }
  void TearDown() override {
    // The game goes first, while the stage, the pictures and the options it works with still
    // exist.
    stop();
    GameManager::startOptions = nullptr;
    runtime::AssetPaths::setRootForTests({});
    pictures.reset();
    objects_test::unfileObjectArt();
    runtime::SharedObject::closeAllForTests();
    runtime::setTraceSink(sink);
    tavik::TK_GlobalConstants::STAGE = nullptr;
  }

  // The first screen is shown while the manager is being constructed. The recorder and the window
  // listener are attached after that, so they do not see it.
  void start() {
    manager = tavik::TK_View::construct<GameManager>();
    registerTestObjects();
    stage->addChild(manager->bmdView);
    recorder = std::make_unique<Recorder>(*stage);
    recorder->watch(*manager->game);
    // Collects the names of windows as they are shown. The list lives in the fixture and is not
    // emptied by stop.
    sm()->onShowWidnow().add(tavik::TK_Signal<const tavik::WindowRecord&>::Callback::closure(
        [this](const tavik::WindowRecord& r) { windows.push_back(r.window->name()); }));
  }
  void stop() {
    // The recorder watches the stage and the game, so it is released before either is taken apart.
    recorder.reset();
    // Makes a second call harmless, so TearDown can call stop after a test that has already done
    // so.
    if (manager) {
      stage->removeChildren();
      manager.reset();
    }
  }
  // Frame n runs at n * 1000 / 60 milliseconds, so 60 frames make one second. The counter goes on
  // across stop and start, so virtual time does not jump back between two launches.
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      runtime::Clock::setVirtualMillis(frame_ * 1000.0 / 60.0);
      runtime::FrameLoop::runFrame(*stage);
      ++frame_;
    }
  }
  // Runs at least one frame before asking, so a condition that is already true still gives 1. The
  // result is the number of frames run, or -1 when the limit is reached, which is why callers
  // assert that it is greater than 0.
  int framesUntil(const std::function<bool()>& done, int limit = 400) {
    for (int i = 1; i <= limit; ++i) {
      frames(1);
      if (done()) return i;
    }
    return -1;
  }
  // Down and up come with no frame between them, which suits keys that act on the event itself. A
  // key that must be held, as for rolling, is dispatched directly.
  void press(int code) {
    stage->dispatchKey(runtime::KeyboardEvent::KEY_DOWN, code);
    stage->dispatchKey(runtime::KeyboardEvent::KEY_UP, code);
  }
  script::ScreenManager* sm() const { return manager->screenManager; }
  script::Game* game() const { return manager->game; }
  // An empty string stands for no current screen, and likewise for windows below, so tests can
  // compare with a plain literal. Both need a started manager.
  std::string screen() const { return sm()->currentScreen() ? sm()->currentScreen()->name() : ""; }
  std::string window() const { return sm()->currentWindow() ? sm()->currentWindow()->name() : ""; }
  // The play button of the main screen, until "Levels" is current.
  void toLevels() {
    sm()->mainScreen->btnStartGame->pressButton();
    ASSERT_GT(framesUntil([&] { return screen() == "Levels"; }), 0);
  }
  // The button of level n on the levels screen (it reacts while the level is open).
  void pressLevel(int n) { sm()->levelsScreen->levelButton(static_cast<std::uint32_t>(n))->pressButton(); }
  // Main -> Levels -> level n started (the levels before it solved) and its fade finished.
  void playLevel(int n) {
    // The first argument is the number of stars and the last the level. For level 3 this records
    // levels 1 and 2 as solved, which opens the button of level 3.
    for (int solved = 1; solved < n; ++solved) manager->gameScore->saveScore(1, 50, 100, solved);
    toLevels();
    pressLevel(n);
    // Waits for the fader to go as well, because keys such as R are ignored while a fade is
    // running.
    ASSERT_GT(framesUntil([&] { return screen() == "Game" && !sm()->currentFader(); }), 0);
    ASSERT_EQ(game()->levelNumber(), static_cast<std::uint32_t>(n));
  }
  // Once the exit of the exit level is open, rolls the hero into it and jumps there.
  void reachExit() {
    ASSERT_GT(framesUntil([&] { return game()->exit() && game()->exit()->isOpened; }), 0);
    // Held down until the end so that the hero keeps rolling from x 100. The star at 200 lies on
    // the way, so the run also collects it.
    stage->dispatchKey(runtime::KeyboardEvent::KEY_DOWN, 39);
    // The exit stands at x 300, so the jump starts from no more than about 15 before it.
    ASSERT_GT(framesUntil([&] { return Hero().x() > 285; }), 0);
    stage->dispatchKey(runtime::KeyboardEvent::KEY_DOWN, 38);
    ASSERT_GT(framesUntil([&] { return game()->levelCompleted(); }, 30), 0);
    // Both keys are released, or the hero would start the next level with them still held.
    stage->dispatchKey(runtime::KeyboardEvent::KEY_UP, 38);
    stage->dispatchKey(runtime::KeyboardEvent::KEY_UP, 39);
  }
  // Asks for the instance on each call instead of keeping it, and dereferences it unchecked, so a
  // hero must exist.
  static script::Hero& Hero() { return *script::Hero::getInstance(); }
  int flows(const char* type) const { return recorder->count(recorder->flow, type); }
  int shown(const char* name) const { return static_cast<int>(std::count(windows.begin(), windows.end(), name)); }
  // The score record as the slot holds it on disk now.
  std::shared_ptr<tavik::TK_GameScore> storedScore() {
    // Closing the open stores makes the load below read the file. Without it the record could come
    // from memory and hide a save that did not happen.
    runtime::SharedObject::closeAllForTests();
    tavik::TK_GameProgress progress(30, 1, false);
    return progress.loadGame("slot");
  }

  std::unique_ptr<game_world::PlainPictures> pictures;
  TempDataDir data;
  fixtures::RecordingSendra sdk;
  script::StartOptions options;
  std::shared_ptr<runtime::Stage> stage;
  tavik::ViewPtr<GameManager> manager;
  std::unique_ptr<Recorder> recorder;
  std::vector<std::string> windows;
  std::vector<std::string> traces;
  // The trace sink that was active before SetUp.
  std::function<void(std::string_view)> sink;
  int frame_ = 0;
};

TEST_F(LevelFlow, StartUpShowsMainStartsTheSdkAndAppliesTheStoredSwitches) {
  {
    // Prepares the slot as an earlier run would have left it: music off and level 1 solved with
    // three stars.
    tavik::TK_GameProgress progress(30, 1, false);
    auto score = progress.loadGame("slot");
    score->enableMusic = false;
    score->saveScore(3, 40, 300, 1);
    progress.saveGame("slot", *score);
    // Closed again so that the game reads the slot from disk on starting.
    runtime::SharedObject::closeAllForTests();
  }
  start();
  EXPECT_EQ(screen(), "Main");
  // The number reported is that of the solved level in the slot, 1; with an empty slot it would be
  // 0.
  EXPECT_EQ(sdk.summary(), (std::vector<std::string>{"init", "setLastLevelNumber 1"}));
  EXPECT_FALSE(tavik::TK_MusicPlayer::enabled());
  EXPECT_TRUE(tavik::TK_SoundPlayer::enabled());
  EXPECT_EQ(sm()->levelsScreen->gameScore, manager->gameScore);
  EXPECT_EQ(recorder->stageEvents, std::vector<std::string>{});  // Main showed before anyone listened
}

TEST_F(LevelFlow, TheFirstScreenSavesNothingAndEveryLaterChangeSavesAtItsMiddle) {
  start();
  // Changes the player's switch alone. The stored value therefore tells whether a save has taken
  // place since.
  tavik::TK_SoundPlayer::setEnabled(false);  // reaches the slot only through a save
  EXPECT_TRUE(storedScore()->enableSound) << "no save at the first screen";
  toLevels();
  EXPECT_FALSE(storedScore()->enableSound) << "saved at the middle of Main -> Levels";
}

TEST_F(LevelFlow, ALevelStartsAtTheMiddleOfItsFadeWithTheMusicOfItsNumber) {
  start();
  toLevels();
  EXPECT_EQ(tavik::TK_MusicPlayer::getInstance()->currentTrack(), 0u);
  // Drops the reports from starting up, so that the list below holds just those of the level
  // start.
  sdk.calls.clear();
  pressLevel(1);
  // Ten frames are still in the first half of the fade, where the old screen is up and no level
  // may be open.
  frames(10);
  EXPECT_FALSE(game()->levelOpen()) << "not before the middle";
  ASSERT_GT(framesUntil([&] { return game()->levelOpen(); }), 0);
  EXPECT_TRUE(game()->running());
  EXPECT_EQ(game()->healthTotal, 3);
  EXPECT_EQ(sm()->gameMenuWindow->fldLevel->value(), 1);
  EXPECT_EQ(sdk.summary(), (std::vector<std::string>{"levelStarted 1", "setLastLevelNumber 0"}));
  ASSERT_GT(framesUntil([&] { return !sm()->currentFader(); }), 0);
  EXPECT_EQ(screen(), "Game");
  EXPECT_EQ(tavik::TK_MusicPlayer::getInstance()->currentTrack(), 1u);
  // The banner event comes from entering Levels, the other two from moving on to the game.
  EXPECT_EQ(recorder->stageEvents, (std::vector<std::string>{"Show_Banner", "Hide_Banner", "Show_Control"}));
}

TEST_F(LevelFlow, LevelsAfterFifteenPlayTheThirdTrack) {
  // Starts straight in level 16, without the menus and without solving the fifteen levels before
  // it.
  options.level = 16;
  start();
  ASSERT_GT(framesUntil([&] { return screen() == "Game"; }), 0);
  EXPECT_EQ(game()->levelNumber(), 16u);
  EXPECT_EQ(tavik::TK_MusicPlayer::getInstance()->currentTrack(), 2u);
}

TEST_F(LevelFlow, CompletionOpensTheCompleteWindowAHundredTicksLaterAndMergesTheScore) {
  start();
  playLevel(1);
  reachExit();
  EXPECT_EQ(flows(TK_GameEvent::LEVEL_COMPLETED), 1);
  sdk.calls.clear();
  // The window must still be closed after 98 frames and open within the next three, which puts it
  // between 99 and 101 frames after the completion was seen.
  frames(98);
  EXPECT_EQ(window(), "");
  ASSERT_GT(framesUntil([&] { return window() == "complete"; }, 3), 0);
  EXPECT_FALSE(game()->running());
  const tavik::LevelScore* level = manager->gameScore->getLevel(1);
  ASSERT_TRUE(level && level->solved);
  EXPECT_EQ(level->stars, 3);  // one star of one, full health, time left
  // Three stars give 300 points here; the treasure, tested next, would add 1000.
  EXPECT_EQ(level->score, 300);
  EXPECT_EQ(sdk.summary(), (std::vector<std::string>{"levelEnded 1 true 3", "setLastLevelNumber 1"}));
  EXPECT_EQ(manager->lastLevel, 1);
  EXPECT_EQ(options.result.completed, true);
  EXPECT_EQ(options.result.stars, 3);
}

TEST_F(LevelFlow, TheTreasureAddsAThousandAndTheSmallerTimeIsKept) {
  start();
  playLevel(1);
  // The level document has no treasure, so the flag is set by hand. With three stars the score
  // becomes 300 + 1000 = 1300.
  game()->baysCollected = true;
  game()->timeElapsed = 40;
  reachExit();
  ASSERT_GT(framesUntil([&] { return window() == "complete"; }), 0);
  // Read after the completion, because time went on from 40 while the hero rolled. The score keeps
  // whole seconds, hence the cast.
  std::int32_t time = static_cast<std::int32_t>(game()->timeElapsed);
  EXPECT_EQ(manager->gameScore->getLevel(1)->score, 1300);
  EXPECT_EQ(manager->gameScore->getLevel(1)->time, time);
  press(GameManager::KEY_R);
  // The game stands still under the complete window, so waiting for it to run again cannot end
  // before the restart has happened.
  ASSERT_GT(framesUntil([&] { return !sm()->currentFader() && game()->running(); }), 0);
  game()->timeElapsed = 70;  // past the 60 s limit: no time star
  reachExit();
  ASSERT_GT(framesUntil([&] { return window() == "complete"; }), 0);
  EXPECT_EQ(manager->gameScore->getLevel(1)->time, time) << "the better (smaller) time stays";
  // The second run earns no time star, yet the stored three stars stay, just as the better time
  // does.
  EXPECT_EQ(manager->gameScore->getLevel(1)->stars, 3);
}

TEST_F(LevelFlow, SpaceOverTheCompleteWindowGoesToTheNextLevel) {
  start();
  playLevel(1);
  reachExit();
  ASSERT_GT(framesUntil([&] { return window() == "complete"; }), 0);
  press(GameManager::KEY_SPACE);
  // Sent at once on the key press, before a frame of the fade has run.
  EXPECT_EQ(recorder->count(recorder->stageEvents, "Show_Inter"), 1);
  ASSERT_GT(framesUntil([&] { return game()->levelNumber() == 2; }), 0);
  EXPECT_EQ(window(), "") << "the windows are cleared at the middle";
  EXPECT_TRUE(game()->running());
}

TEST_F(LevelFlow, TheNextLevelAfterTheLastIsTheLevelsScreen) {
  // The last level, reached directly through the options.
  options.level = 30;
  start();
  ASSERT_GT(framesUntil([&] { return game()->levelNumber() == 30; }), 0);
  reachExit();
  ASSERT_GT(framesUntil([&] { return window() == "complete"; }), 0);
  press(GameManager::KEY_SPACE);
  ASSERT_GT(framesUntil([&] { return screen() == "Levels"; }), 0);
  EXPECT_FALSE(game()->levelOpen()) << "the levels screen stops the game";
  EXPECT_EQ(tavik::TK_MusicPlayer::getInstance()->currentTrack(), 0u);
}

TEST_F(LevelFlow, ADeathWithHealthLeftRespawnsThroughAGameToGameFade) {
  start();
  playLevel(3);
  // GAME_OVER is sent for a death even with health left. What follows 70 ticks later depends on
  // the health: a respawn here, the window in the next test.
  ASSERT_GT(framesUntil([&] { return flows(TK_GameEvent::GAME_OVER) == 1; }), 0);
  frames(67);
  EXPECT_EQ(sm()->currentFader(), nullptr);
  // After 67 frames without a fader this allows five more, so the fade has to begin between frames
  // 68 and 72.
  int fade = framesUntil([&] { return sm()->currentFader() != nullptr; }, 5);
  EXPECT_GT(fade, 0) << "70 ticks after the death";
  ASSERT_GT(framesUntil([&] { return !Hero().isDead; }), 0);
  EXPECT_TRUE(game()->running()) << "the game runs throughout";
  // One of the three health points is spent.
  EXPECT_DOUBLE_EQ(game()->healthAmount, 2);
  EXPECT_EQ(shown("gameOver"), 0);
  auto reports = sdk.summary();
  EXPECT_EQ(std::count(reports.begin(), reports.end(), "levelStarted 3"), 1) << "a respawn is no new start";
}

TEST_F(LevelFlow, ADeathWithoutHealthOpensGameOverPausedAndReportsTheFailure) {
  start();
  playLevel(3);
  // Leaves a single point, so the first fall onto the spikes uses up the health.
  game()->healthAmount = 1;
  ASSERT_GT(framesUntil([&] { return flows(TK_GameEvent::GAME_OVER) == 1; }), 0);
  sdk.calls.clear();
  ASSERT_GT(framesUntil([&] { return window() == "gameOver"; }, 75), 0);
  EXPECT_FALSE(game()->running());
  EXPECT_EQ(sdk.summary(), std::vector<std::string>{"levelEnded 3 false"});
  EXPECT_EQ(recorder->stageEvents.back(), "Hide_Control");
  press(GameManager::KEY_SPACE);  // restart from the game-over window
  ASSERT_GT(framesUntil([&] { return game()->running() && !sm()->currentFader(); }), 0);
  // A restart refills the health, unlike a respawn, which goes on with what is left.
  EXPECT_DOUBLE_EQ(game()->healthAmount, 3);
  EXPECT_EQ(window(), "");
}

TEST_F(LevelFlow, ARestartWithinSeventyTicksOfADeathOpensNoGameOverWindow) {
  // Covers both outcomes of a death: with 1 the game-over window would be due, with 3 the respawn
  // fade. The restart must cancel either.
  for (double health : {1.0, 3.0}) {
    SCOPED_TRACE(health);
    start();
    playLevel(3);
    game()->healthAmount = health;
    ASSERT_GT(framesUntil([&] { return flows(TK_GameEvent::GAME_OVER) == 1; }), 0);
    // Fifty ticks are short of the 70, so the follow-up of the first death is still pending when R
    // is pressed. The 100 frames after it run well past the moment it was due.
    frames(50);
    press(GameManager::KEY_R);
    frames(100);
    EXPECT_EQ(shown("gameOver"), 0);
    EXPECT_EQ(window(), "");
    EXPECT_TRUE(game()->running());
    EXPECT_EQ(flows(TK_GameEvent::GAME_OVER), 2) << "the restarted level's first death";
    // Three from the restart less one for the second death. A health of 1 carried over would have
    // ended at 0.
    EXPECT_DOUBLE_EQ(game()->healthAmount, 2);
    stop();
    // Stopping does not empty this list, and the next round starts its count from it.
    windows.clear();
  }
}

TEST_F(LevelFlow, RAndEscDoNothingOnAMenuScreen) {
  start();
  for (const char* expected : {"Main", "Levels"}) {
    press(GameManager::KEY_R);
    press(GameManager::KEY_ESCAPE);
    frames(30);
    EXPECT_EQ(screen(), expected);
    EXPECT_EQ(window(), "");
    EXPECT_EQ(sm()->currentFader(), nullptr);
    // The two calls allowed are the ones made on starting, init and setLastLevelNumber; a restart
    // would add a third.
    EXPECT_TRUE(sdk.summary().size() <= 2u) << "no restart reported";
    if (screen() == "Main") toLevels();
  }
  EXPECT_EQ(flows(TK_GameEvent::PAUSE_GAME), 0);
}

TEST_F(LevelFlow, EscPausesAndResumesOnlyOverAFinishedPauseWindow) {
  start();
  playLevel(2);
  press(GameManager::KEY_ESCAPE);
  EXPECT_FALSE(game()->running());
  EXPECT_EQ(window(), "gameMenu");
  // Ignored because the window has not finished appearing. Once isShowed is true, the same key
  // resumes the game.
  press(GameManager::KEY_ESCAPE);  // still showing
  EXPECT_EQ(window(), "gameMenu");
  EXPECT_FALSE(game()->running());
  ASSERT_GT(framesUntil([&] { return sm()->currentWindow()->isShowed(); }), 0);
  press(GameManager::KEY_ESCAPE);
  // The game runs again straight after the key, while the window is still on its way out.
  EXPECT_TRUE(game()->running());
  ASSERT_GT(framesUntil([&] { return window().empty(); }), 0) << "the window hides over the running level";
  EXPECT_EQ(recorder->count(recorder->stageEvents, "Hide_Control"), 1);
  // Once for the start of the level and once for resuming.
  EXPECT_EQ(recorder->count(recorder->stageEvents, "Show_Control"), 2);
  press(GameManager::KEY_SPACE);  // no window: nothing
  frames(5);
  EXPECT_EQ(sm()->currentFader(), nullptr);
}

TEST_F(LevelFlow, EscOverTheCompleteWindowAndRDuringAFadeDoNothing) {
  start();
  playLevel(1);
  reachExit();
  ASSERT_GT(framesUntil([&] { return window() == "complete"; }), 0);
  frames(20);
  press(GameManager::KEY_ESCAPE);
  EXPECT_EQ(window(), "complete");
  // Starts the fade to the next level, which is the state needed for the second half of the test.
  press(GameManager::KEY_SPACE);
  frames(5);
  ASSERT_NE(sm()->currentFader(), nullptr);
  sdk.calls.clear();
  press(GameManager::KEY_R);
  // Checked without running a frame in between, so what is seen is the effect of the key alone.
  EXPECT_TRUE(sdk.calls.empty()) << "no restart during a fade";
}

TEST_F(LevelFlow, APauseButtonPressPausesAndOpensThePauseWindow) {
  start();
  playLevel(2);
  game()->gui->btnPause->pressButton();
  // The button plays its tween before it acts, so the pause is looked for after twice the tween
  // time and the window two frames later.
  frames(script::PauseButton::TWEEN_TIME * 2);
  EXPECT_FALSE(game()->running());
  frames(2);
  EXPECT_EQ(window(), "gameMenu");
  frames(20);
  sm()->gameMenuWindow->buttons[2]->pressButton();
  sdk.calls.clear();
  // Waits for a running game and for no fader, so it holds whether the button acts at once or
  // through a fade.
  ASSERT_GT(framesUntil([&] { return game()->running() && !sm()->currentFader(); }), 0);
  EXPECT_EQ(window(), "");
}

TEST_F(LevelFlow, AnUnreadableSlotIsKeptAsideAndTheFlowGoesOnWithAFreshRecord) {
  // Written before the game starts, so that start-up is what meets the unreadable content.
  std::filesystem::path slot = runtime::SharedObject::fileOf("slot");
  { std::ofstream(slot, std::ios::binary) << "not a store"; }
  start();
  EXPECT_EQ(manager->gameScore->solvedLevels(), 0u);
  std::filesystem::path aside = slot;
  // Appends to the file name itself; the operator /= would make a path inside a directory of that
  // name.
  aside += ".bad";
  ASSERT_TRUE(std::filesystem::exists(aside));
  std::ifstream in(aside, std::ios::binary);
  std::stringstream kept;
  kept << in.rdbuf();
  EXPECT_EQ(kept.str(), "not a store");
  toLevels();
  // The change to Levels has saved a fresh record, and the slot can be loaded again.
  EXPECT_EQ(storedScore()->solvedLevels(), 0u);
}

// A save cut off between the write of the new content and the rename: the old slot stays whole.
TEST_F(LevelFlow, AKillBetweenTheWriteAndTheRenameLeavesTheSlotAsItWas) {
  {
    tavik::TK_GameProgress progress(30, 1, false);
    auto score = progress.loadGame("slot");
    score->saveScore(2, 50, 200, 1);
    progress.saveGame("slot", *score);
    runtime::SharedObject::closeAllForTests();
  }
  // The exact bytes are kept, so that the comparison after the kill does not depend on loading the
  // slot.
  std::filesystem::path slot = runtime::SharedObject::fileOf("slot");
  std::ifstream before(slot, std::ios::binary);
  std::string old((std::istreambuf_iterator<char>(before)), std::istreambuf_iterator<char>());
  // The child gets a copy of the fixture in memory but works on the same files, so it can die in
  // the middle of a save while the parent looks at what is left on disk.
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    runtime::setTraceSink([](std::string_view) {});
    start();
    manager->gameScore->saveScore(3, 20, 300, 2);  // new progress that the save would write
    // The hook runs when the new content is in the temporary file and the slot has not yet been
    // replaced. SIGKILL cannot be caught, so no destructor or handler can tidy up after it.
    runtime::AtomicFile::beforeRenameForTests([] { ::kill(::getpid(), SIGKILL); });
    sm()->mainScreen->btnStartGame->pressButton();  // Main -> Levels: the save at its middle
    frames(120);
    ::_exit(3);  // not reached when the save ran
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // Tells the intended kill from a child that came to its end and left with exit code 3, in which
  // case the save did not reach the hook.
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "killed in mid-save";
  std::ifstream after(slot, std::ios::binary);
  std::string now((std::istreambuf_iterator<char>(after)), std::istreambuf_iterator<char>());
  EXPECT_EQ(now, old);
  EXPECT_TRUE(std::filesystem::exists(runtime::AtomicFile::tempPathOf(slot))) << "the cut-off write";
  auto score = storedScore();
  // The old record: level 1 with two stars, and nothing of the level 2 that the child had solved.
  EXPECT_EQ(score->solvedLevels(), 1u);
  EXPECT_EQ(score->getLevel(1)->stars, 2);
  // The next run saves over the leftover.
  start();
  // The child's progress died with its memory, so it is made again here. With level 1 from the
  // slot that gives two solved levels, saved although the temporary file is still lying there.
  manager->gameScore->saveScore(3, 20, 300, 2);
  toLevels();
  EXPECT_EQ(storedScore()->solvedLevels(), 2u);
}

TEST_F(LevelFlow, ALevelThatCannotBeOpenedSendsThePlayerBackToLevels) {
  // Cut off inside its first tag, so it cannot be parsed as a map.
  options.levelDocuments[4] = "<map";
  start();
  playLevel(2);
  stop();
  start();
  // Solves levels 1 to 3 through the record that the levels screen uses, so that the button of
  // level 4 reacts.
  sm()->levelsScreen->gameScore->saveScore(1, 1, 1, 1);
  sm()->levelsScreen->gameScore->saveScore(1, 1, 1, 2);
  sm()->levelsScreen->gameScore->saveScore(1, 1, 1, 3);
  toLevels();
  pressLevel(4);
  // Levels is already the current screen when the button is pressed. Without first waiting for the
  // fade, the next wait would be met at once and prove nothing.
  ASSERT_GT(framesUntil([&] { return sm()->currentFader() != nullptr; }), 0);
  ASSERT_GT(framesUntil([&] { return screen() == "Levels" && !sm()->currentFader(); }, 200), 0);
  EXPECT_FALSE(game()->levelOpen());
  // The failure must also leave a trace line; the search looks for a part of it, so other text
  // around it does not matter.
  EXPECT_GT(std::count_if(traces.begin(), traces.end(),
                          [](const std::string& t) { return t.find("level 4 cannot be opened") != std::string::npos; }),
            0);
}

}  // namespace
}  // namespace flow
