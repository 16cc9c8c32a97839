// The game object: its tick, its clock, its hooks with and without a level, the shell's events,
// and the keyboard controller with its walkthroughs.
#include "FlowFixture.h"
#include "script/menu/components/BitmapText.h"
#include "script/menu/gui/HealthBar.h"
#include "script/menu/gui/StarsBar.h"
#include "script/menu/gui/TimeBar.h"
#include "physics/InteractionListener.h"
#include "script/gameplay/Collider.h"
#include "script/objects/gear/Star.h"
#include "tavik/platform/events/TK_GameEvent.h"
#include "tavik/platform/utils/TK_WalkPlayer.h"
#include "tavik/platform/utils/TK_WalkRecorder.h"

namespace flow {
namespace {

using script::Game;
using script::Hero;
using tavik::TK_GameEvent;

// Logs the steps of a tick: input and the game's own step from the game's hooks, physics from
// a listener on the hero's ground contact, objects from a hot object, the tweener from a
// repeating timeout.
class OrderGame : public Game {
 public:
  // Null until the landing ticks are over. Both hooks test it, so nothing is logged from here
  // during the warm-up.
  std::vector<std::string>* log = nullptr;

 protected:
  void onTickInput() override {
    // Logged before the base call, while "game" below is logged after its base call, so the two
    // entries enclose whatever both base steps do.
    if (log) log->push_back("input");
    Game::onTickInput();
  }
  void onTick() override {
    Game::onTick();
    if (log) log->push_back("game");
  }
};

class LoggingObject : public tavik::TK_GameObject {
 public:
  // Static because createObject makes the object without being handed a log. It therefore outlives
  // the test and has to be set back to null before the vector goes.
  static inline std::vector<std::string>* log = nullptr;
  void onObjectCreated() override { setEnableHotUpdate(true); }
  void update() override {
    if (log) log->push_back("objects");
  }
};

TEST(GameTick, RunsInputPhysicsObjectsTweenerAndTheGameInThisOrder) {
  script::GameClasses::install();
  runtime::AssetPaths::setRootForTests(RQ_SOURCE_DIR "/assets");
  game_world::PlainPictures pictures;
  pictures.fileMissing();
  auto stage = std::make_shared<runtime::Stage>();
  tavik::TK_GlobalConstants::STAGE = stage.get();
  // Trace output is swallowed for the test. The call returns the sink that was in place, which is
  // put back at the end.
  auto sink = runtime::setTraceSink([](std::string_view) {});
  {
    // The inner block destroys the game while the stage, the pictures and the assets root are
    // still in place; the globals are reset only after it.
    auto game = tavik::TK_View::construct<OrderGame>();
    game->create(std::make_unique<script::Core>(), std::make_unique<script::MapOptions>(),
                 std::make_unique<script::PhysicOptions>());
    std::vector<std::string> log;
    game->openLevel(room(object("Hero", 100, 391)), 1);
    auto* logger = tavik::TK_GameObject::createObject<LoggingObject>();
    game->core()->createObject(logger, game->core()->getLayerByName("Dynamic_Front"));
    physics::InteractionListener contact{physics::InteractionEvent::Ongoing, physics::InteractionKind::Collision,
                                         script::CallbackTypes::HERO, script::CallbackTypes::GROUND,
                                         physics::InteractionHandler::closure([&](const physics::InteractionReport&) {
                                           log.push_back("physics");
                                         })};
    game->physicSpace().addListener(contact);
    // A timeout fires once, so the function adds itself again on every run, giving one entry per
    // tick. The lambda holds itself and the log by reference, so both must outlive its last call.
    std::function<void()> every = [&] {
      log.push_back("tweener");
      game->tweener.addTimeout(1, every);
    };
    game->tweener.addTimeout(1, every);
    game->startGame();
    for (int i = 0; i < 10; ++i) runtime::EventDispatcher::broadcastEnterFrame();  // the hero lands
    // The contact listener and the timeout write to the log directly, not through the null
    // pointers, so their entries from the ten landing ticks are dropped here.
    log.clear();
    game->log = &log;
    LoggingObject::log = &log;
    // The stamp is static and may already have counted other ticks, so the test compares it with
    // its value just before this tick.
    std::int32_t stamp = Game::timeStamp;
    runtime::EventDispatcher::broadcastEnterFrame();
    // The whole vector is compared, so a step that runs twice or not at all fails the test just as
    // a wrong order does.
    EXPECT_EQ(log, (std::vector<std::string>{"input", "physics", "objects", "tweener", "game"}));
    EXPECT_EQ(Game::timeStamp, stamp + 1);
    // The log is a local that dies before the game does, so both pointers and the listener that
    // captures it are detached first.
    game->log = nullptr;
    LoggingObject::log = nullptr;
    game->physicSpace().removeListener(contact);
    game->clear();
  }
  runtime::setTraceSink(sink);
  tavik::TK_GlobalConstants::STAGE = nullptr;
  runtime::AssetPaths::setRootForTests({});
}

// Adds nothing to the fixture; it only gives these tests a suite name of their own.
class GameObject : public GameWorld {};

// The calls in the middle have no expectations of their own: each must return without throwing or
// crashing, also when given null or an empty optional. The recorder then shows that none of them
// reached the shell.
TEST_F(GameObject, EveryHookIsLegalWithNoLevelOpen) {
  EXPECT_FALSE(game->levelOpen());
  game->startGame();
  ticks(3);
  game->restartLevel();
  game->respawn();
  game->completeLevel();
  game->reduceHealth(physics::Vec2{1, 2});
  game->spikesCollide();
  game->killHero(std::nullopt, true);
  game->setCheckPoint(nullptr);
  game->collectObject(nullptr);
  game->pauseGame();
  game->clear();
  EXPECT_TRUE(recorder->flow.empty());
  EXPECT_TRUE(recorder->stageEvents.empty()) << "no controls without a level";
}

TEST_F(GameObject, OpeningALevelStartsItsCountersFromTheDocument) {
  // Set before opening, because the level's healthAmount is expected to start from this total.
  game->healthTotal = 3;
  open(room(object("Hero", 100, 391) + object("Star", 300, 391) + object("Star", 400, 391) +
                object("Exit", 600, 370, {{"stars", "number", "1"}})),
       7);
  EXPECT_EQ(game->levelNumber(), 7u);
  EXPECT_DOUBLE_EQ(game->healthAmount, 3);
  EXPECT_EQ(game->starsTotal, 2u);
  // This comes from the exit's "stars" property, not from the number of stars placed, which is why
  // the document uses 1 against 2.
  EXPECT_EQ(game->starsForExit, 1u);
  EXPECT_EQ(game->timeTotal, 60u);
  EXPECT_EQ(game->timeElapsed, 0u);
  EXPECT_EQ(game->gui->starsBar->textField->text(), "0/2");
  EXPECT_EQ(game->gui->timeBar->textField->text(), "1:00");
  // Two seconds of ticks take the 60 second clock from "1:00" to 60 - 2 = 58, shown as "0:58".
  ticks(Game::TICKS_PER_SECOND * 2);
  EXPECT_EQ(game->timeElapsed, 2u);
  EXPECT_EQ(game->gui->timeBar->textField->text(), "0:58");
}

TEST_F(GameObject, TheRulesAreRegisteredOnceAndFollowEachLevelsHeroAndExit) {
  open(room(object("Hero", 100, 391) + object("Exit", 600, 370)));
  ASSERT_TRUE(game->collider()->registered());
  EXPECT_EQ(game->collider()->hero(), hero());
  // The second opening is what could register the rules twice or leave them pointing at the first
  // level's hero and exit.
  open(room(object("Hero", 200, 391) + object("Star", 300, 391) + object("Exit", 500, 370)), 2);
  EXPECT_EQ(game->collider()->hero(), hero());
  EXPECT_EQ(game->collider()->exit(), game->exit());
  key(runtime::KeyboardEvent::KEY_DOWN, 39);
  ASSERT_GT(ticksUntil([&] { return game->starsCollected > 0; }), 0);
  // A few more ticks give a second pickup rule time to count the same star again, which would make
  // the counter 2.
  ticks(5);
  EXPECT_EQ(game->starsCollected, 1u) << "one pickup rule, however many levels were opened";
}

// The counters keep a level's own totals, 0 included, so a level without stars has every one of
// them collected (its rating's star goal is met); only the HUD bars take a zero total as 1.
TEST_F(GameObject, ALevelWithoutStarsOrTimeCountsNoneAndItsBarsStayInPlace) {
  std::string doc = room(object("Hero", 100, 391));
  // The 14 characters are exactly levelTime="60" with its quotes. The value put in is not a number
  // and must read as 0. If the room document stops containing that text, find returns npos and
  // replace throws, so the test can't pass by accident.
  doc.replace(doc.find("levelTime=\"60\""), 14, "levelTime=\"x\"");
  open(doc);
  EXPECT_EQ(game->starsTotal, 0u);
  EXPECT_EQ(game->starsCollected, game->starsTotal);
  EXPECT_EQ(game->timeTotal, 0u);
  // A full second passes on a total of 0, and the clock text must stay at "0:00" instead of
  // running below it.
  ticks(Game::TICKS_PER_SECOND);
  EXPECT_EQ(game->gui->starsBar->textField->text(), "0/0");
  EXPECT_EQ(game->gui->starsBar->lock->x(), 0);
  EXPECT_EQ(game->gui->timeBar->textField->text(), "0:00");
}

TEST_F(GameObject, RestartPutsTheLevelBackWithFullHealthAndDropsItsTweens) {
  open(room(object("Hero", 100, 391) + object("Star", 160, 391)));
  key(runtime::KeyboardEvent::KEY_DOWN, 39);
  ASSERT_GT(ticksUntil([&] { return game->starsCollected == 1; }), 0);
  // Released before the restart, since a held key could carry the hero back to the star during the
  // 20 ticks that follow and spoil the zero count.
  key(runtime::KeyboardEvent::KEY_UP, 39);
  EXPECT_EQ(game->gui->starsBar->textField->text(), "1/1");
  game->healthAmount = 1.5;
  bool fired = false;
  // Due after 10 ticks, while the test runs 20 after the restart, so a timeout that survived would
  // certainly have fired.
  game->tweener.addTimeout(10, [&] { fired = true; });
  game->restartLevel();
  ticks(20);
  EXPECT_FALSE(fired);
  EXPECT_DOUBLE_EQ(game->healthAmount, 3);
  EXPECT_EQ(game->starsCollected, 0u);
  EXPECT_EQ(game->timeElapsed, 0u);
  EXPECT_NE(hero(), nullptr);
  EXPECT_EQ(game->gui->starsBar->textField->text(), "0/1") << "the HUD is reset";
}

TEST_F(GameObject, ABrokenDocumentLeavesTheOpenLevelAsItWas) {
  open(room(object("Hero", 100, 391) + object("Star", 300, 391)));
  // The document breaks off inside its opening tag. Level number 2 is passed along with it so that
  // a number stored before the parse failed would show up below.
  EXPECT_THROW(game->openLevel("<map cols=\"x\"", 2), runtime::Error);
  EXPECT_EQ(game->levelNumber(), 1u);
  EXPECT_EQ(game->starsTotal, 1u);
  ticks(5);
  EXPECT_NE(hero(), nullptr);
}

TEST_F(GameObject, ControlsShowWhenPlayStartsOrResumesAndHideAtPause) {
  open(room(object("Hero", 100, 391)));
  game->pauseGame();
  game->startGame();
  game->clear();
  game->startGame();
  // The entries come from opening the level, pausing it and starting it again. The clear and the
  // startGame after it add none, as no level is open by then.
  EXPECT_EQ(recorder->stageEvents, (std::vector<std::string>{"Show_Control", "Hide_Control", "Show_Control"}));
}

// --- keyboard control ---

TEST_F(GameObject, ArrowKeysAndWadSetTheFlagsAndOtherKeysChangeNothing) {
  // Each row pairs a key code with a pointer to the flag it drives, so one loop covers both codes
  // of all three directions.
  struct Case {
    int code;
    bool Game::*flag;
  } cases[] = {{39, &Game::rightKey}, {68, &Game::rightKey}, {37, &Game::leftKey},
               {65, &Game::leftKey},  {38, &Game::upKey},    {87, &Game::upKey}};
  for (const Case& c : cases) {
    key(runtime::KeyboardEvent::KEY_DOWN, c.code);
    EXPECT_TRUE(game->*c.flag) << c.code;
    key(runtime::KeyboardEvent::KEY_UP, c.code);
    EXPECT_FALSE(game->*c.flag) << c.code;
  }
  // These keys are pressed and not released, so a flag set by any of them would still be up at the
  // check.
  for (int other : {40, 83, 32, 82, 27}) key(runtime::KeyboardEvent::KEY_DOWN, other);
  EXPECT_FALSE(game->leftKey || game->rightKey || game->upKey);
  key(runtime::KeyboardEvent::KEY_DOWN, 37);
  key(runtime::KeyboardEvent::KEY_DOWN, 39);
  EXPECT_TRUE(game->leftKey && game->rightKey) << "both held";
  key(runtime::KeyboardEvent::KEY_UP, 37);
  EXPECT_FALSE(game->leftKey);
  EXPECT_TRUE(game->rightKey);
  key(runtime::KeyboardEvent::KEY_UP, 38);  // up without down
  EXPECT_FALSE(game->upKey);
}

// Builds the game by hand because the case needs a view that is not yet on the stage. The same key
// event is sent twice, and only adding the view in between makes the second one count.
TEST(GameControl, NoKeyIsHeardBeforeTheGamesViewReachesTheStage) {
  script::GameClasses::install();
  runtime::AssetPaths::setRootForTests(RQ_SOURCE_DIR "/assets");
  game_world::PlainPictures pictures;
  pictures.fileMissing();
  auto stage = std::make_shared<runtime::Stage>();
  tavik::TK_GlobalConstants::STAGE = stage.get();
  auto sink = runtime::setTraceSink([](std::string_view) {});
  {
    auto game = tavik::TK_View::construct<Game>();
    game->create(std::make_unique<script::Core>(), std::make_unique<script::MapOptions>(),
                 std::make_unique<script::PhysicOptions>());
    script::GameController controller;
    game->setController(&controller);
    // Setting the controller on the game also links the controller back to the game.
    EXPECT_EQ(controller.game, game.get());
    stage->dispatchKey(runtime::KeyboardEvent::KEY_DOWN, 39);
    EXPECT_FALSE(game->rightKey);
    stage->addChild(game->bmdView);
    stage->dispatchKey(runtime::KeyboardEvent::KEY_DOWN, 39);
    EXPECT_TRUE(game->rightKey);
    stage->removeChildren();
  }
  runtime::setTraceSink(sink);
  tavik::TK_GlobalConstants::STAGE = nullptr;
  runtime::AssetPaths::setRootForTests({});
}

// A walkthrough document: one step per entry ("x_y" plus "_dn-K" and "_up-K" fields).
std::string walkthrough(const std::vector<std::string>& steps) {
  std::string data;
  // A space goes in only between steps: "0_0_dn-39" and "0_0" become "0_0_dn-39 0_0".
  for (const std::string& s : steps) data += (data.empty() ? "" : " ") + s;
  return "<level clicks=\"0\"><second data=\"" + data + "\"/></level>";
}

TEST_F(GameObject, AWalkthroughPlaysItsKeysIntoTheFlagsFromItsFirstFrame) {
  // Each playControl call plays one step, without any game tick. The second step has no key
  // fields, so it must leave the right key held from the first.
  controller->initSimulator(walkthrough({"0_0_dn-39", "0_0", "0_0_dn-38_up-38", "0_0_up-39_dn-37"}));
  controller->playControl();
  EXPECT_TRUE(game->rightKey) << "frame 0 is played";
  controller->playControl();
  EXPECT_TRUE(game->rightKey);
  controller->playControl();
  EXPECT_FALSE(game->upKey) << "pressed and released in one step: released";
  controller->playControl();
  EXPECT_FALSE(game->rightKey);
  EXPECT_TRUE(game->leftKey);
  // Playing the last step does not end the walkthrough yet; the fifth call, which finds no step
  // left, does.
  EXPECT_FALSE(controller->walkthroughEnded());
  controller->playControl();
  EXPECT_TRUE(controller->walkthroughEnded());
  EXPECT_TRUE(game->leftKey) << "a used-up recording changes nothing";
  EXPECT_THROW(controller->initSimulator(std::string_view("not xml <")), runtime::Error);
}

TEST_F(GameObject, TheGameTicksAWalkthroughIntoTheHerosMoves) {
  std::vector<std::string> steps(40, "0_0");
  // The key goes down in the first step and no later step releases it, so the hero runs for the
  // whole 40 ticks.
  steps[0] = "0_0_dn-39";
  // Loaded before the level opens, so the level's first tick can already play step 0.
  controller->initSimulator(walkthrough(steps));
  open(room(object("Hero", 100, 391)));
  ticks(40);
  EXPECT_GT(hero()->x(), 200);
}

TEST_F(GameObject, ARecordingTakesTheKeysOfEveryTickAndPlaysBackTheSameMoves) {
  open(room(object("Hero", 100, 391)));
  controller->initRecorder(3);
  ticks(1);
  key(runtime::KeyboardEvent::KEY_DOWN, 39);
  ticks(30);
  key(runtime::KeyboardEvent::KEY_UP, 39);
  ticks(10);
  double recordedX = hero()->x();
  std::string recording = controller->recorder->xml();
  // The text is taken before the recorder is dropped, and the recorder goes before playback so
  // that the replay is not recorded in turn.
  controller->recorder.reset();
  controller->initSimulator(std::string_view(recording));
  game->restartLevel();
  // 1 idle tick, 30 with the key held and 10 after its release make 41, the length of the
  // recording. Stopping elsewhere could compare different moments of the run.
  ticks(41);
  // Compared for exact equality, with no tolerance, so input and physics must repeat identically
  // from the restarted level.
  EXPECT_EQ(hero()->x(), recordedX) << "the same walkthrough gives the same final state";
}

}  // namespace
}  // namespace flow
