#include <functional>

#include "tavik/camera/CameraFixture.h"
#include "tavik/platform/tweener/TK_TweenPool.h"

namespace camera_test {
namespace {

// A box that counts the objects camera's hooks.
class Probe : public TestBox {
 public:
  int viewAdded = 0, viewRemoved = 0, physicsAdded = 0, physicsRemoved = 0, sleeps = 0;
  bool allowRemove = true;
  bool destroyOnHide = false;

  void onViewAdded() override { ++viewAdded; }
  void onViewRemoved() override {
    ++viewRemoved;
    if (destroyOnHide) destructor();
  }
  void onPhysicsAdded() override { ++physicsAdded; }
  void onPhysicsRemoved() override { ++physicsRemoved; }
  void putToSleep() override {
    ++sleeps;
    TestBox::putToSleep();
  }
  bool allowRemoveSyncedChild() override { return allowRemove; }

 protected:
  void constructor() override {
    TestBox::constructor();
    viewAdded = viewRemoved = physicsAdded = physicsRemoved = sleeps = 0;
    allowRemove = true;
    destroyOnHide = false;
  }
};

const char* kTwoEmptyRooms =
    "<map cols=\"2\" rows=\"1\"><room col=\"0\" row=\"0\" background=\"None\" selected=\"1\"/>"
    "<room col=\"1\" row=\"0\" background=\"None\"/></map>";

class ObjectsCameraTest : public CameraTest {
 protected:
  void SetUp() override {
    CameraTest::SetUp();
    game->openDocument(kTwoEmptyRooms, "empty");
  }
  // The view and physics rectangles, moved in place as the camera does.
  void rects(std::int32_t l, std::int32_t r, std::int32_t pl, std::int32_t pr, std::int32_t t = -18,
             std::int32_t b = 507) {
    camera().bounds->setValues(l, r, t, b);
    camera().physicBounds->setValues(pl, pr, t, b);
  }
  Probe* probe(const std::string& name, double x, double y, bool hot = false, const char* layer = "Dynamic_Front") {
    Probe* p = TK_GameObject::createObject<Probe>();
    p->setName(name);
    p->enableUpdate = true;
    if (hot) p->setEnableHotUpdate(true);
    runtime::Point at{x, y};
    core->createObject(p, core->findLayer(layer), &at);
    return p;
  }
  static bool filed(const TK_GameObject* o) { return !o->pointers.empty(); }
  static bool bodiesIn(const TK_PhysicObject* o) { return o->bodies.front()->inSpace(); }
  // As the game's tick moves a view to its body: the bounds are refreshed.
  void moveTo(Probe* p, double x, double y) {
    p->setPosition(x, y);
    p->bodies.front()->setPosition({x, y});
  }
};

TEST_F(ObjectsCameraTest, ObjectsAreShownWithPhysicsInViewAndSleepOutOfItWithoutLeavingTheSpace) {
  rects(0, 700, -50, 750);
  Probe* p = probe("p", 350, 200);
  EXPECT_TRUE(filed(p));
  objects().update(false);
  EXPECT_TRUE(p->isAdded());
  EXPECT_FALSE(filed(p));
  EXPECT_EQ(p->objectList, &game->dynamicObjects);
  EXPECT_TRUE(bodiesIn(p));
  EXPECT_EQ(p->viewAdded, 1);
  EXPECT_EQ(p->physicsAdded, 1);  // from the grid, just before its view
  EXPECT_TRUE(inView(p, p->layer));

  rects(800, 1500, 700, 1550);  // the view leaves it; its centre stays in the physics rectangle
  moveTo(p, 720, 200);
  objects().update(false);
  EXPECT_FALSE(p->isAdded());
  EXPECT_TRUE(filed(p));
  EXPECT_EQ(p->objectList, &game->physicObjects);
  EXPECT_EQ(p->sleeps, 1);
  EXPECT_TRUE(bodiesIn(p));

  rects(1000, 1700, 950, 1750);  // now the centre is out too
  objects().update(false);
  EXPECT_FALSE(p->isActivePhysic());
  EXPECT_FALSE(bodiesIn(p));
  EXPECT_EQ(p->objectList, nullptr);
  EXPECT_EQ(p->physicsRemoved, 1);

  rects(1000, 1700, 690, 1750);  // the physics rectangle comes back: physics from the grid
  objects().update(false);
  EXPECT_FALSE(p->isAdded());
  EXPECT_TRUE(bodiesIn(p));
  EXPECT_EQ(p->objectList, &game->physicObjects);
  EXPECT_EQ(p->physicsAdded, 2);
  EXPECT_EQ(p->bodies.front()->position().x, 720);  // where it was put to sleep
}

TEST_F(ObjectsCameraTest, APositionInsideOrBeforeAndAfterTheViewKeepsTheObjectShown) {
  rects(0, 700, 0, 700);
  Probe* inside = probe("inside", 350, 200);
  Probe* corner = probe("corner", 10, 495);
  objects().update(false);
  ASSERT_TRUE(inside->isAdded() && corner->isAdded());
  inside->staticBounds = true;
  inside->bounds->setValues(2000, 2040, 2000, 2040);  // bounds wholly outside, position inside
  rects(30, 730, 30, 730, -18, 480);                  // corner: left of and below the view
  objects().update(false);
  EXPECT_TRUE(inside->isAdded());
  EXPECT_TRUE(corner->isAdded());
}

TEST_F(ObjectsCameraTest, BoundsTouchingTheViewFromOutsideAreRemovableAndAddable) {
  rects(0, 700, -50, 750);
  Probe* p = probe("edge", 100, 200);
  objects().update(false);
  moveTo(p, -20, 200);  // bounds right = 0 = the view's left
  objects().update(false);
  EXPECT_EQ(p->viewRemoved, 1);  // hidden by the first phase ...
  EXPECT_EQ(p->viewAdded, 2);    // ... and shown again by the second
  EXPECT_TRUE(p->isAdded());
}

TEST_F(ObjectsCameraTest, StaticLayersTakePartOnlyInRedrawsOfStaticLayers) {
  core->findLayer("Static_Back")->isStatic = true;
  rects(0, 700, -50, 750);
  TK_GameObject* marker = TK_GameObject::createObject<TestMarker>();
  runtime::Point at{300, 200};
  core->createObject(marker, core->findLayer("Static_Back"), &at);
  objects().update(false);
  EXPECT_FALSE(marker->isAdded());
  objects().update(true);
  EXPECT_TRUE(marker->isAdded());
  EXPECT_EQ(marker->objectList, &game->staticObjects);
  rects(800, 1500, 750, 1550);
  objects().update(false);
  EXPECT_TRUE(marker->isAdded());
  objects().update(true);
  EXPECT_FALSE(marker->isAdded());
  EXPECT_EQ(marker->objectList, nullptr);
}

TEST_F(ObjectsCameraTest, OnlyCellsOfBothRangesShowAndTheWatchingPhaseShowsMovedPhysicsObjects) {
  // The grid's cells are rooms: room 1 is in the view's range but not in the physics range.
  rects(400, 1100, 0, 690);
  TK_GameObject* marker = TK_GameObject::createObject<TestMarker>();
  runtime::Point at{900, 200};
  core->createObject(marker, core->findLayer("Dynamic_Back"), &at);
  objects().update(false);
  EXPECT_FALSE(marker->isAdded());

  // A box with physics, hidden in room 1, falls into the view in room 0: it is still filed in
  // room 1's cell, which is not visible, so only the watching phase can show it.
  rects(0, 300, 0, 1300);
  Probe* p = probe("falling", 900, 200);
  objects().update(false);
  ASSERT_EQ(p->objectList, &game->physicObjects);
  EXPECT_EQ(p->physicsAdded, 1);  // from the grid, with no view
  moveTo(p, 250, 200);
  objects().update(false);
  EXPECT_TRUE(p->isAdded());
  EXPECT_EQ(p->objectList, &game->dynamicObjects);
}

TEST_F(ObjectsCameraTest, WhileTheCameraStandsStillAChangeToAFiledObjectIsStillSeen) {
  struct Case {
    const char* what;
    std::function<void(Probe*&)> change;
    bool shown;
  };
  const Case cases[] = {
      {"nothing changes", [](Probe*&) {}, false},
      {"moved into the view", [](Probe*& p) { p->setPosition(150, 200); }, true},
      {"a new object in the view", [this](Probe*& p) { p = probe("new", 150, 200); }, true},
      {"the rectangles reach it", [this](Probe*&) { rects(0, 520, 0, 520); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    rects(0, 480, 0, 480);  // room 0's cell is scanned; the object's bounds start at 481
    Probe* hidden = probe("hidden", 520, 200);
    for (int i = 0; i < 3; ++i) objects().update(false);
    ASSERT_FALSE(hidden->isAdded());
    Probe* watched = hidden;
    c.change(watched);
    objects().update(false);
    EXPECT_EQ(watched->isAdded(), c.shown);
    EXPECT_EQ(watched->isActivePhysic(), c.shown);
    objects().forcedRedraw();
    if (watched != hidden) watched->destructor();
    hidden->destructor();
  }
}

TEST_F(ObjectsCameraTest, AParentKeepsItsPhysicsWhileASyncedChildNeedsIt) {
  rects(0, 700, -50, 750);
  Probe* parent = probe("parent", 300, 200);
  Probe* child = probe("child", 400, 200);
  parent->addRelationship(child, true);
  objects().update(false);
  rects(1400, 2100, 1400, 2100);  // everything out of view
  moveTo(child, 1450, 200);       // the child's centre stays in the physics rectangle
  objects().update(false);
  ASSERT_EQ(parent->objectList, &game->physicObjects);
  EXPECT_TRUE(parent->isActivePhysic());
  EXPECT_TRUE(bodiesIn(parent));

  moveTo(child, 1000, 200);
  child->allowRemove = false;  // out, but the child does not agree
  objects().update(false);
  EXPECT_TRUE(parent->isActivePhysic());
  child->allowRemove = true;
  parent->allowRemove = false;  // the children agree, but the parent holds the group
  objects().update(false);
  EXPECT_TRUE(parent->isActivePhysic());
  parent->allowRemove = true;
  child->allowRemove = false;

  child->destructor();  // a destroyed child always agrees
  objects().update(false);
  EXPECT_FALSE(parent->isActivePhysic());
  EXPECT_FALSE(bodiesIn(parent));
  EXPECT_EQ(parent->physicsRemoved, 1);
  EXPECT_EQ(parent->objectList, nullptr);
}

TEST_F(ObjectsCameraTest, HotObjectsAreNeverStreamedAndLeaveTheHotListWhenSwitchedOff) {
  rects(0, 700, -50, 750);
  Probe* hot = probe("hot", 350, 200, true);
  EXPECT_TRUE(hot->isAdded());
  EXPECT_EQ(hot->objectList, &game->hotObjects);
  EXPECT_TRUE(bodiesIn(hot));
  EXPECT_EQ(hot->physicsAdded, 0);  // given with its view
  EXPECT_TRUE(hot->tweenPool()->hasTweener());
  rects(1400, 2100, 1400, 2100);
  for (int i = 0; i < 3; ++i) objects().update(true);
  EXPECT_TRUE(hot->isAdded());
  EXPECT_FALSE(filed(hot));
  EXPECT_EQ(hot->objectList, &game->hotObjects);
  EXPECT_TRUE(bodiesIn(hot));

  rects(1400, 2100, -50, 2100);  // wholly right of it; the physics rectangle still covers it
  hot->setEnableHotUpdate(false);
  EXPECT_FALSE(hot->isAdded());
  EXPECT_TRUE(filed(hot));
  EXPECT_EQ(hot->objectList, &game->physicObjects);
  EXPECT_FALSE(hot->tweenPool()->hasTweener());
}

TEST_F(ObjectsCameraTest, AForcedRedrawTakesEveryStreamedObjectOutUntilTheNextPass) {
  rects(0, 700, -50, 750);
  Probe* shown = probe("shown", 350, 200);
  Probe* watched = probe("watched", 730, 200);
  Probe* hot = probe("hot", 100, 100, true);
  objects().update(false);
  ASSERT_EQ(watched->objectList, &game->physicObjects);
  moveTo(shown, 360, 210);  // the redraw files it by refreshed bounds
  objects().forcedRedraw();
  for (Probe* p : {shown, watched}) {
    EXPECT_FALSE(p->isAdded());
    EXPECT_FALSE(p->isActivePhysic());
    EXPECT_FALSE(bodiesIn(p));
    EXPECT_EQ(p->objectList, nullptr);
    EXPECT_TRUE(filed(p));
    EXPECT_FALSE(inView(p, p->layer));
  }
  EXPECT_EQ(shown->bounds->left, 340);
  EXPECT_EQ(watched->viewRemoved, 1);  // hidden already, told all the same
  EXPECT_TRUE(hot->isAdded());
  EXPECT_EQ(game->dynamicObjects.firstItem, nullptr);
  objects().update(false);
  EXPECT_TRUE(shown->isAdded());
  EXPECT_TRUE(bodiesIn(shown));
  EXPECT_TRUE(watched->isActivePhysic());
}

TEST_F(ObjectsCameraTest, AnObjectThatDestroysItselfWhenHiddenLeavesEveryListAndCell) {
  rects(0, 700, -50, 750);
  Probe* a = probe("a", 300, 200);
  Probe* b = probe("b", 400, 200);
  objects().update(false);
  a->destroyOnHide = true;
  rects(1400, 2100, 1400, 2100);
  objects().update(false);
  EXPECT_TRUE(a->isDestroyed());
  EXPECT_EQ(a->objectList, nullptr);
  EXPECT_TRUE(a->pointers.empty());
  EXPECT_FALSE(b->isAdded());
  EXPECT_EQ(b->viewRemoved, 1);
}

TEST_F(ObjectsCameraTest, InEditorModeListsPoolsAndThePhysicsRectangleAreLeftAlone) {
  camera().editorMode = true;
  rects(0, 700, -50, 750);
  Probe* p = probe("p", 350, 200);
  p->enableTweener = true;
  Probe* far = probe("far", 1000, 200);
  objects().update(false);
  EXPECT_TRUE(p->isAdded());
  EXPECT_TRUE(filed(p));  // shown objects stay filed
  EXPECT_EQ(p->objectList, nullptr);
  EXPECT_FALSE(p->tweenPool()->hasTweener());
  EXPECT_TRUE(bodiesIn(p));  // its bodies come with its view
  EXPECT_FALSE(far->isActivePhysic());
  rects(1400, 2100, -50, 2100);
  objects().update(false);
  EXPECT_FALSE(p->isAdded());
  EXPECT_EQ(p->sleeps, 1);
  EXPECT_EQ(p->objectList, nullptr);
  EXPECT_FALSE(far->isActivePhysic());
}

}  // namespace
}  // namespace camera_test
