/*
 * Runs a whole game against a stage, with classes that write their calls to one shared log, so
 * tests can compare the exact order of events. The fixture builds the game and its core, and the
 * tests open a level, tick it by hand or through stage frames, and read the log with take(). They
 * cover opening, ticking, object creation, closing, restarting and the return of objects to their
 * pool.
 */
#include "tavik/WorldFixture.h"
#include "physics/Shape.h"
#include "tavik/display/FakeClip.h"
#include "tavik/platform/camera/TK_Camera.h"
#include "tavik/platform/camera/TK_CameraView.h"
#include "tavik/platform/data/TK_Bounds.h"
#include "tavik/platform/data/TK_ObjectsGrid.h"
#include "tavik/platform/display/TK_ClipController.h"
#include "tavik/platform/map/TK_Map.h"
#include "tavik/platform/map/TK_Room.h"
#include "tavik/platform/map/TK_Tile.h"
#include "tavik/platform/map/TK_TileBody.h"
#include "tavik/platform/objects/TK_Joint.h"
#include "tavik/platform/tweener/TK_TweenPool.h"

namespace world_test {
namespace {

// A game whose hooks and a level of logged parts show the order of one tick.
class LoggingGame : public TK_Game {
 public:
  // Null until a test sets it, so the hooks stay silent in tests that do not ask for them.
  std::vector<std::string>* log = nullptr;

 protected:
  void onTickInput() override {
    if (log) log->push_back("input");
  }
  void onTick() override {
    if (log) log->push_back("game");
  }
  void onMapLoaded() override {
    if (log) log->push_back("walls");
  }
};

class LoggingBackground : public TK_DynamicBackground {
 public:
  // Static because the level creates the background from its class name, which leaves the test no
  // instance to hand a log to.
  static std::vector<std::string>* log;
  void update(int x, int y) override {
    if (log) log->push_back("camera " + std::to_string(x) + "," + std::to_string(y));
  }
};
inline std::vector<std::string>* LoggingBackground::log = nullptr;

class GameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    stage = std::make_shared<runtime::Stage>();
    TK_GlobalConstants::STAGE = stage.get();
    addWorldPictures();
    // Classes must be registered before a document is opened, since levels name them as text.
    registerWorldClasses();
    registerClass(TK_DynamicBackground::classInfo<LoggingBackground>("world_test.LoggingBackground"));
    // Silences trace output for the test and keeps the previous sink, which TearDown puts back.
    sink = runtime::setTraceSink([](std::string_view) {});
    gameOwner = TK_View::construct<LoggingGame>();
    game = gameOwner.get();
    auto c = std::make_unique<TestCore>();
    // Taken before the move below, after which c is empty and the game holds the core.
    core = c.get();
    game->create(std::move(c), gameMapOptions(), std::make_unique<TK_PhysicOptions>(0, 980, 10, 10, 1.0 / 45));
    TestBox::sharedLog = &log;
    LoggingBackground::log = &log;
  }
  void TearDown() override {
    // These pointers are static and would outlive the fixture's log, so they are reset first;
    // clearing the level then writes nothing.
    TestBox::sharedLog = nullptr;
    LoggingBackground::log = nullptr;
    game->log = nullptr;
    game->clear();
    // game and core dangle from here on. The stage constant is reset only afterwards, so it is
    // still valid while the game is destroyed.
    gameOwner.reset();
    runtime::setTraceSink(sink);
    TK_GlobalConstants::STAGE = nullptr;
  }
  // Swapping empties the log, so each comparison covers only what happened since the last take().
  std::vector<std::string> take() {
    std::vector<std::string> out;
    out.swap(log);
    return out;
  }
  // The box is not in the level until core->createObject gets it. With the hot flag set
  // beforehand, that call shows it at once instead of leaving it filed in the grid.
  TestBox* box(const std::string& name, bool hot = false) {
    auto* b = TK_GameObject::createObject<TestBox>();
    b->setName(name);
    if (hot) b->setEnableHotUpdate(true);
    return b;
  }

  std::shared_ptr<runtime::Stage> stage;
  ViewPtr<LoggingGame> gameOwner;
  // Neither pointer owns anything: gameOwner holds the game, and the game holds the core.
  LoggingGame* game = nullptr;
  TestCore* core = nullptr;
  std::vector<std::string> log;
  std::function<void(std::string_view)> sink;
};

// Three tiles in all, two in room 0 and one in room 1. Room 1 is selected, so the camera starts
// there, at x = 700.
const char* kLevel =
    "<map cols=\"2\" rows=\"1\" commonBackground=\"LoggingBackground\">"
    "<room col=\"0\" row=\"0\" background=\"None\"><tiles><row string=\"Cba Cba\"/></tiles></room>"
    "<room col=\"1\" row=\"0\" background=\"None\" selected=\"1\"><tiles><row string=\"Cba\"/></tiles></room></map>";

TEST_F(GameTest, OpeningALevelLoadsBuildsPhysicsWallsLayersAndPlacesTheCamera) {
  game->log = &log;
  game->openDocument(kLevel, "level");
  EXPECT_EQ(take(), (std::vector<std::string>{"walls", "camera 700,0"}));
  TK_Camera& camera = *core->camera;
  EXPECT_EQ(core->currentRoom(), core->map->getRoom(1, 0));
  EXPECT_EQ(camera.x(), 700);
  EXPECT_EQ(camera.bounds->left, 700);
  EXPECT_EQ(camera.bounds->top, -18);
  EXPECT_EQ(camera.bounds->right, 1400);
  EXPECT_TRUE(camera.view->hasDynamicBackground);
  EXPECT_EQ(camera.view->getViewAt(0), camera.view->commonBackground());
  // The first forced pass put the tile bodies of the rooms around the view into the one physics
  // space, and showed the tiles of the cells in and around the view.
  EXPECT_EQ(game->physicSpace().bodies().size(), 4u);
  EXPECT_TRUE(core->map->getRoom(0, 0)->stack(1, 0)->front()->body->isAdded);
  // The first cell in range is 700 / 70 - 1 = 9. That is still in room 0, so the room's bodies are
  // loaded, but the tile in column 1 lies outside the cells and has no view.
  EXPECT_FALSE(core->map->getRoom(0, 0)->stack(1, 0)->front()->isAdded);
  EXPECT_TRUE(core->map->getRoom(1, 0)->stack(0, 0)->front()->isAdded);
  // Layers move against the camera: a view at 700 puts the layer at -700.
  EXPECT_EQ(core->findLayer("Ground")->x(), -700);
}

TEST_F(GameTest, OneTickRunsInputPhysicsObjectsCameraTweenerAndClipsInThatOrder) {
  game->log = &log;
  game->openDocument(kLevel, "level");
  TestBox* hot = box("hot", true);
  // Clear of the tiles, which fill only the top row, so the box can fall freely for the y check at
  // the end.
  runtime::Point air{350, 300};
  core->createObject(hot, core->findLayer("Dynamic_Front"), &air);
  TestBox* dynamic = box("dynamic");
  dynamic->enableUpdate = true;
  core->createObject(dynamic, core->findLayer("Dynamic_Front"), nullptr);
  game->dynamicObjects.addItem(dynamic);  // as the objects camera would once it shows it

  // A sensor in a tile reports while the step's listeners run.
  physics::BodyPtr sensor = physics::Body::create(physics::BodyType::Kinematic);
  sensor->addBox(20, 20).setSensor(true);
  // The middle of the only tile of room 1, which spans 700 to 770 across and 0 to 70 down.
  sensor->setPosition({735, 35});
  game->physicSpace().add(sensor);
  game->physicSpace().addListener({physics::InteractionEvent::Begin, physics::InteractionKind::Sensor,
                                   physics::CallbackType::any(), physics::CallbackType::any(),
                                   physics::InteractionHandler::closure([&](const physics::InteractionReport&) {
                                     log.push_back("listener");
                                   })});
  game->tweener.addTimeout(1, [&] { log.push_back("tweener"); });
  FakeClip clip;
  clip.onTick = [&] { log.push_back("clips"); };
  game->clipController()->addClip(&clip);
  // Drops the lines written while opening the level and creating the objects.
  take();

  double before = hot->y();
  game->tick();
  EXPECT_EQ(take(), (std::vector<std::string>{"input", "listener", "update hot", "update dynamic", "camera 700,0",
                                              "tweener", "clips", "game"}));
  // The controller knows the clip by address and the clip is a local, so it has to be taken off
  // before the test ends.
  game->clipController()->removeClip(&clip);
  game->tick();
  EXPECT_GT(hot->y(), before);  // its view follows its body after each step
  EXPECT_EQ(hot->y(), hot->bodies[0]->position().y);
}

TEST_F(GameTest, TheGameTicksOnStageFramesFromStartUntilPause) {
  game->openDocument(kLevel, "level");
  int ticks = 0;
  game->tweener.addTimeout(1000, [] {});
  TestBox* hot = box("hot", true);
  core->createObject(hot, core->findLayer("Dynamic_Front"), nullptr);
  take();
  runtime::Event frame(runtime::Event::ENTER_FRAME);
  stage->dispatchEvent(frame);
  // A frame before startGame() must not tick the game.
  EXPECT_TRUE(take().empty());
  game->startGame();
  // The second call must not subscribe again, or one frame would tick the game twice.
  game->startGame();
  stage->dispatchEvent(frame);
  // A tick also logs the background's camera line, so only the hot object's line is counted, which
  // appears once per tick.
  for (const std::string& l : take()) ticks += l == "update hot";
  EXPECT_EQ(ticks, 1);
  game->pauseGame();
  stage->dispatchEvent(frame);
  EXPECT_TRUE(take().empty());
  EXPECT_FALSE(game->running());
}

TEST_F(GameTest, CreateObjectPlacesBuildsPhysicsThenCallsOnObjectCreatedAndFilesTheObject) {
  game->openDocument(kLevel, "level");
  take();
  TestBox* b = box("b");
  // Rooms are 700 wide and 490 high, so this point falls in grid cell 800 / 700 = 1, 100 / 490 =
  // 0.
  runtime::Point at{800, 100};
  core->createObject(b, core->findLayer("Dynamic_Back"), &at);
  EXPECT_EQ(take(), (std::vector<std::string>{"createPhysic b", "onObjectCreated b"}));
  EXPECT_EQ(b->layer, core->findLayer("Dynamic_Back"));
  EXPECT_EQ(b->bodies[0]->position(), (physics::Vec2{800, 100}));  // placed before its physics
  EXPECT_EQ(core->objectsGrid->cell(1, 0)->firstItem->object, b);
  // Filing alone does not show an object.
  EXPECT_FALSE(b->isAdded());

  // A hot object is shown at once with its physics on the hot list; clearing the flag files it.
  TestBox* h = box("h");
  h->setEnableHotUpdate(true);
  core->createObject(h, core->findLayer("Dynamic_Front"), &at);
  EXPECT_TRUE(h->isAdded());
  EXPECT_TRUE(h->isActivePhysic());
  EXPECT_TRUE(h->bodies[0]->inSpace());
  EXPECT_EQ(h->objectList, &game->hotObjects);
  EXPECT_TRUE(h->pointers.empty());
  EXPECT_EQ(h->bmdView->parent(), core->findLayer("Dynamic_Front")->bmdContainer.get());
  // The object's tween pool is attached to the game's tweener only while the object is hot.
  EXPECT_TRUE(h->tweenPool()->hasTweener());
  h->setEnableHotUpdate(false);
  EXPECT_EQ(h->objectList, &game->staticObjects);
  EXPECT_FALSE(h->tweenPool()->hasTweener());
  h->setEnableHotUpdate(true);
  h->setEnableHotUpdate(true);  // physics added twice stays once
  EXPECT_EQ(std::count(game->physicSpace().bodies().begin(), game->physicSpace().bodies().end(), h->bodies[0]), 1);
}

TEST_F(GameTest, ClosingALevelDestroysEverythingAndEmptiesTheSpaceAndTheTweener) {
  game->openDocument(kLevel, "level");
  TestBox* hot = box("hot", true);
  core->createObject(hot, core->findLayer("Dynamic_Front"), nullptr);
  TestBox* filed = box("filed");
  core->createObject(filed, core->findLayer("Dynamic_Back"), nullptr);
  bool fired = false;
  game->tweener.addTimeout(1, [&] { fired = true; });
  EXPECT_TRUE(core->levelOpen());

  game->clear();
  EXPECT_FALSE(core->levelOpen());
  // Destroyed objects go back to a pool and are not deleted, so their pointers can still be read
  // here.
  EXPECT_TRUE(hot->isDestroyed());
  EXPECT_TRUE(filed->isDestroyed());
  // What remains is the ground body, which belongs to the space and not to the level.
  EXPECT_EQ(game->physicSpace().bodies().size(), 1u);
  EXPECT_EQ(game->physicSpace().bodies()[0], game->physicSpace().groundBody());
  EXPECT_EQ(core->findLayer("Dynamic_Front")->bmdContainer->numChildren(), 0);
  EXPECT_EQ(core->findLayer("Ground")->bmdContainer->numChildren(), 0);
  EXPECT_EQ(core->camera->view->commonBackground(), nullptr);
  // NaN compares unequal to every number, so no position in the next level can pass for the one
  // already set.
  EXPECT_TRUE(std::isnan(core->camera->view->cameraX()));
  // A timeout of 1 fires within a single tick in the tick order test, so one update is enough to
  // show that this one was dropped.
  game->tweener.update();
  EXPECT_FALSE(fired);
  game->clear();  // legal with no level open
}

TEST_F(GameTest, RestartingPutsTheLevelBackToItsStart) {
  game->openDocument(readFixtureText("two_rooms.xml"), "two_rooms");
  auto* crate = dynamic_cast<TestBox*>(TK_GameObject::getObjectByID(1));
  // The cast gives null both for an unknown id and for another class, so the test stops before
  // using it.
  ASSERT_TRUE(crate);
  crate->setPosition(5, 5);
  crate->label = "moved";
  bool fired = false;
  game->tweener.addTimeout(1, [&] { fired = true; });
  game->restartLevel();
  // Looked up again because the restart builds the level's objects anew; the old pointer says
  // nothing about the new crate.
  auto* again = dynamic_cast<TestBox*>(TK_GameObject::getObjectByID(1));
  ASSERT_TRUE(again);
  EXPECT_EQ(again->x(), 350);
  EXPECT_EQ(again->label, "hello");
  EXPECT_TRUE(TK_Joint::getJointByID(1));
  game->tweener.update();
  EXPECT_FALSE(fired);
  // A single tile shows that reloading did not pile a second copy onto the first.
  EXPECT_EQ(core->map->getRoom(0, 0)->stack(0, 1)->size(), 1u);
}

}  // namespace
}  // namespace world_test

namespace world_test {
namespace {

TEST_F(GameTest, AnObjectThatLeftTheMapStillGoesBackToItsPoolWhenTheLevelCloses) {
  // A box falls out of a floorless room: out of view, out of physics, out of every grid cell.
  game->openDocument(
      "<map cols=\"1\" rows=\"1\" commonBackground=\"None\"><room col=\"0\" row=\"0\" background=\"None\" "
      "selected=\"1\"><tiles><row string=\"*\"/></tiles><layers><layer name=\"Dynamic_Front\" type=\"objects\">"
      "<object className=\"TestBox\" type=\"physic_object\" id=\"1\"><position x=\"350\" y=\"100\"/></object>"
      "</layer></layers></room></map>",
      "level");
  auto* fallen = dynamic_cast<TestBox*>(TK_GameObject::getObjectByID(1));
  ASSERT_NE(fallen, nullptr);
  for (int i = 0; i < 200; ++i) game->tick();
  // The map is one room high, 7 rows of 70 = 490, so the box is more than 20 below its lower edge.
  ASSERT_GT(fallen->y(), 490 + 20);  // below the map, where its physics stopped
  // The grid no longer lists the box, so closing the level has to find it some other way.
  EXPECT_TRUE(core->objectsGrid->getAllObjects().empty());
  // Measured just before closing and compared as a difference, because the pool is shared by class
  // name and may already hold boxes from earlier tests.
  const std::size_t pooled = TK_GameObject::poolLength("TestBox");
  game->clear();
  EXPECT_TRUE(fallen->isDestroyed());
  EXPECT_EQ(TK_GameObject::poolLength("TestBox"), pooled + 1);
}

}  // namespace
}  // namespace world_test
