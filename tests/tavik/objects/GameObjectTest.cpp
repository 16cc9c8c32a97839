/*
 * Follows game objects through their pooled life: creation, placement on a layer, use, destruction
 * and return from the pool. An object counts as destroyed until setLayer places it, so the tests
 * place each one before they use or destroy it. Destruction has to undo links held elsewhere, in
 * the id registry, pointer lists, joints, relationships and the physics space, and the tests look
 * at those survivors afterwards. Pools, ids and the pooling switch are static and outlive a single
 * object, so pool sizes are compared with an earlier reading.
 */
#include "tavik/WorldFixture.h"
#include "physics/Shape.h"
#include "runtime/Errors.h"
#include "tavik/platform/data/TK_Bounds.h"
#include "tavik/platform/data/TK_ObjectPointer.h"
#include "tavik/platform/data/TK_PointerList.h"
#include "tavik/platform/display/views/TK_SpriteView.h"
#include "tavik/platform/objects/BodyUserData.h"
#include "tavik/platform/objects/TK_Joint.h"
#include "tavik/platform/objects/TK_SpriteObject.h"
#include "tavik/platform/tweener/TK_TweenPool.h"

namespace world_test {
namespace {

// A marker whose content spans x = -10 to 30 and y = -5 to 5.
class Plank : public TK_GameObject {
 public:
  // Counts runs of createView, to show that moving to another layer does not build the view again.
  int views = 0;

 protected:
  void createView() override {
    ++views;
    auto s = std::make_shared<runtime::Shape>();
    s->graphics().beginFill(0);
    // Uneven around the origin on purpose of the flip test: a rectangle centred on x = 0 would
    // have the same bounds mirrored or not.
    s->graphics().drawRect(-10, -5, 40, 10);
    s->graphics().endFill();
    bmdContainer->addChild(s);
  }
};

class GameObjectTest : public WorldTest {
 protected:
  TK_Layer* front() { return core->findLayer("Dynamic_Front"); }
  template <class T>
  T* make() {
    // createObject alone gives an object that still counts as destroyed; setting the layer starts
    // its life.
    T* o = TK_GameObject::createObject<T>();
    o->setLayer(front());
    return o;
  }
};

// Two classes of one short name (a test's stand-in and the game's class) share one pool: each
// gets back only objects of its own type.
namespace twin_a {
class Twin : public TK_GameObject {};
}  // namespace twin_a
namespace twin_b {
class Twin : public TK_GameObject {};
}  // namespace twin_b

TEST_F(GameObjectTest, APoolSharedByTwoClassesOfOneShortNameGivesEachItsOwnType) {
  // The two qualified names differ, but both end in Twin, and that short name selects the pool.
  // The dynamic_cast below shows that the pooled twin_a object is passed over when twin_b is asked
  // for.
  runtime::ClassInfo a = TK_GameObject::classInfo<twin_a::Twin>("twin_a.Twin");
  runtime::ClassInfo b = TK_GameObject::classInfo<twin_b::Twin>("twin_b.Twin");
  TK_GameObject* first = TK_GameObject::createObject(a);
  first->setLayer(front());
  first->destructor();
  TK_GameObject* other = TK_GameObject::createObject(b);
  EXPECT_NE(dynamic_cast<twin_b::Twin*>(other), nullptr);
  EXPECT_NE(other, first);
  TK_GameObject* again = TK_GameObject::createObject(a);
  EXPECT_EQ(again, first) << "the pooled object of the right class comes back";
  // Placed first because destroying an object that already counts as destroyed does nothing, and
  // it would not return to its pool.
  other->setLayer(front());
  other->destructor();
  again->setLayer(front());
  again->destructor();
}

TEST_F(GameObjectTest, ADestroyedObjectComesBackFromItsPoolResetByItsHooks) {
  auto* box = make<TestBox>();
  // Every value set from here on differs from its default, so that a field the reset hooks miss is
  // found on the reused object.
  box->setID(5);
  box->heavy = true;
  box->enableUpdate = true;
  box->setName("crate");
  box->setFlipH(true);
  box->tweenPool();
  std::size_t pooled = TK_GameObject::poolLength("TestBox");
  box->destructor();
  EXPECT_TRUE(box->isDestroyed());
  EXPECT_EQ(TK_GameObject::poolLength("TestBox"), pooled + 1);
  EXPECT_TRUE(box->autoSycnJoints);  // what the destructor leaves
  EXPECT_EQ(TK_GameObject::getObjectByID(5), nullptr);
  box->destructor();  // a second destroy does nothing
  EXPECT_EQ(TK_GameObject::poolLength("TestBox"), pooled + 1);

  auto* again = TK_GameObject::createObject<TestBox>();
  EXPECT_EQ(again, box);
  EXPECT_TRUE(again->isDestroyed());  // until it is placed
  EXPECT_FALSE(again->autoSycnJoints);  // the base constructor() hook
  EXPECT_FALSE(again->heavy);           // the class's own hook
  EXPECT_FALSE(again->enableUpdate);
  EXPECT_EQ(again->name(), "testbox");
  EXPECT_EQ(again->type, "physic_object");
  EXPECT_EQ(again->id, 0);
  EXPECT_EQ(again->_tweenPool, nullptr);
  EXPECT_FALSE(again->flipH());
  again->setLayer(front());
  EXPECT_FALSE(again->isDestroyed());
  EXPECT_TRUE(again->bounds && again->jointsList);
  again->destructor();

  // By class record too, and direct construction is refused while pooling is on.
  TK_GameObject* byName = TK_GameObject::createObject(*runtime::ClassRegistry::instance().findQualified("world_test.TestBox"));
  EXPECT_EQ(byName, box);
  byName->setLayer(front());
  byName->destructor();
  EXPECT_THROW(TestMarker(), runtime::Error);
  // A static switch, so it has to be on again before the test ends or later tests would run
  // without pools. While it is off, direct construction is allowed and a destroyed object is not
  // kept.
  TK_GameObject::enablePooling = false;
  {
    ViewPtr<TestMarker> direct = TK_View::construct<TestMarker>();
    std::size_t markers = TK_GameObject::poolLength("TestMarker");
    direct->setLayer(front());
    direct->destructor();
    EXPECT_EQ(TK_GameObject::poolLength("TestMarker"), markers);  // not kept
  }
  TK_GameObject::enablePooling = true;
}

TEST_F(GameObjectTest, IdsAreHandedOutInOrderAndTheRegistryForgetsOnlyItsOwnEntry) {
  TK_GameObject::clearIDs();
  auto* a = make<TestMarker>();
  auto* b = make<TestMarker>();
  // An id of 0 asks for a generated one, so this yields 1 and the next generateID yields 2.
  a->setID(0);
  b->generateID();
  EXPECT_EQ(a->id, 1);
  EXPECT_EQ(b->id, 2);
  auto* c = make<TestMarker>();
  auto* d = make<TestMarker>();
  // An explicit id moves the counter past itself: after 7 the next generated id is 8, which avoids
  // handing out 7 a second time.
  c->setID(7);
  d->generateID();
  EXPECT_EQ(d->id, 8);

  auto* e = make<TestMarker>();
  e->setID(7);  // takes the id over
  EXPECT_EQ(TK_GameObject::getObjectByID(7), e);
  // c still carries id 7, but the registry entry now belongs to e. Removal must compare the object
  // and not only the number.
  c->destructor();
  EXPECT_EQ(TK_GameObject::getObjectByID(7), e);  // not c's entry
  e->destructor();
  EXPECT_FALSE(TK_GameObject::existObjectID(7));
  for (auto* o : {a, b, d}) o->destructor();
}

TEST_F(GameObjectTest, FlipsMirrorTheBoundsAroundThePosition) {
  auto* plank = make<Plank>();
  EXPECT_EQ(plank->views, 1);
  plank->setPosition(100.7, 50);
  EXPECT_EQ(plank->x(), 100);
  // The position is cut to 100, so the content from -10 to 30 lies at 90 to 130. Flipped around
  // the position it runs from 100 - 30 = 70 to 100 + 10 = 110.
  EXPECT_EQ(plank->bounds->left, 90);
  EXPECT_EQ(plank->bounds->right, 130);
  plank->setFlipH(true);
  EXPECT_EQ(plank->bounds->left, 70);
  EXPECT_EQ(plank->bounds->right, 110);
  EXPECT_EQ(plank->scaleX(), -1);
  plank->setFlipH(false);
  EXPECT_EQ(plank->bounds->left, 90);
  EXPECT_EQ(plank->bounds->right, 130);
  plank->setObjectScale(2);
  plank->setFlipV(true);
  EXPECT_EQ(plank->scaleY(), -2);
  EXPECT_EQ(plank->lastX, 100);
  plank->setLayer(core->findLayer("Dynamic_Back"));
  EXPECT_EQ(plank->views, 1);  // views are made once per life
  PooledPoint* p = plank->position();
  EXPECT_EQ(p->x, 100);
  // position() hands out a point from the pool, and the caller gives it back.
  TK_PointPool::dispose(p);
  plank->destructor();
}

TEST_F(GameObjectTest, WritingTheHotUpdateFlagAlwaysRaisesOnUpdate) {
  auto* box = make<TestMarker>();
  int raised = 0;
  auto count = runtime::Delegate<void(TK_GameObject*)>::closure([&](TK_GameObject*) { ++raised; });
  box->onUpdate->add(count);
  // The flag is written three times but changes at most twice; all three writes must reach the
  // listeners.
  box->setEnableHotUpdate(false);
  box->setEnableHotUpdate(false);
  box->setEnableHotUpdate(true);
  EXPECT_EQ(raised, 3);
  int destroyed = 0;
  box->onDestroy->add(runtime::Delegate<void(TK_GameObject*)>::closure([&](TK_GameObject* o) {
    EXPECT_EQ(o, box);
    // Listeners run before the object is marked as destroyed, so they can still use it.
    EXPECT_FALSE(o->isDestroyed());
    ++destroyed;
  }));
  box->destructor();
  EXPECT_EQ(destroyed, 1);
}

TEST_F(GameObjectTest, ADestroyedObjectLeavesItsCellsListsJointsAndRelationships) {
  auto* lever = make<TestLever>();
  auto* door = make<TestBox>();
  auto* other = make<TestMarker>();
  lever->setID(1);
  door->setID(2);
  TK_Joint* joint = TK_Joint::create();
  joint->setID(3);
  joint->setObject(lever);
  joint->setObject(door);
  other->addRelationship(door, false);
  ASSERT_EQ(door->syncedChildren.size(), 1u);  // the lever synchronises its joints
  ASSERT_EQ(lever->syncedChildren.size(), 1u);
  TK_ObjectPointer* cell = door->getPointer();
  TK_PointerList list;
  // The list refers to the door through its pointer cell. Destroying the door must empty this list
  // as well as the game's own, although nobody removes the item by hand.
  list.addItem(cell);
  game->dynamicObjects.addItem(door);

  door->destructor();
  EXPECT_EQ(list.firstItem, nullptr);
  EXPECT_EQ(game->dynamicObjects.firstItem, nullptr);
  EXPECT_EQ(lever->jointsList->firstItem, nullptr);
  EXPECT_FALSE(TK_Joint::existJointID(3));
  EXPECT_TRUE(joint->isPooled());
  EXPECT_TRUE(lever->relationships->empty());  // the survivors drop it
  EXPECT_TRUE(lever->syncedChildren.empty());
  EXPECT_TRUE(other->relationships->empty());
  lever->destructor();
  other->destructor();
}

TEST_F(GameObjectTest, PhysicsObjectsOwnTheirBodiesAndTakeThemOutOfTheSpaceWhenDestroyed) {
  auto* box = make<TestBox>();
  box->setPosition(100, 100);
  box->createPhysic(game->physicSpace().groundBody());
  ASSERT_EQ(box->bodies.size(), 1u);
  // This extra reference keeps the body alive after the box has let go of it, so the links in its
  // user data can be checked later.
  physics::BodyPtr body = box->bodies[0];
  EXPECT_EQ(body->userData().object, static_cast<TK_GameObject*>(box));
  EXPECT_EQ(body_data::object(*body), box);
  EXPECT_EQ(body->userData().view, static_cast<TK_View*>(box));
  game->physicSpace().add(body);
  EXPECT_TRUE(box->inSpace());

  // Only bodies that may not move are stopped.
  physics::BodyPtr driven = physics::Body::create(physics::BodyType::Dynamic);
  driven->addBox(10, 10);
  driven->setAllowMovement(false);
  driven->setVelocity({5, 0});
  body->setVelocity({7, 0});
  box->bodies.push_back(driven);
  box->putToSleep();
  EXPECT_EQ(driven->velocity(), (physics::Vec2{0, 0}));
  EXPECT_EQ(body->velocity(), (physics::Vec2{7, 0}));
  box->bodies.pop_back();

  box->setEnablePhysics(false);
  EXPECT_FALSE(body->inSpace());
  // Put back into the space so that the destructor has something to take out.
  game->physicSpace().add(body);
  box->destructor();
  EXPECT_FALSE(body->inSpace());
  EXPECT_TRUE(box->bodies.empty());
  EXPECT_EQ(body_data::object(*body), nullptr);  // its owner's life has ended
  auto* reused = make<TestBox>();
  EXPECT_EQ(reused, box);
  // The reused box has the same address as the former owner, so a bare pointer would seem valid
  // again. The body must not take the new life for the old one.
  EXPECT_EQ(body_data::object(*body), nullptr);
  reused->destructor();
}

TEST_F(GameObjectTest, SpriteObjectsShowThePictureOfTheirClassName) {
  auto* bush = TK_GameObject::createObject<TK_SpriteObject>();
  bush->className = "Bush_1";
  bush->setLayer(core->findLayer("Static_Back"));
  EXPECT_EQ(bush->type, "sprite_object");
  EXPECT_TRUE(bush->staticBounds);
  ASSERT_TRUE(bush->spriteView);
  EXPECT_EQ(bush->spriteView->name(), "Bush_1");
  EXPECT_EQ(bush->toString(), "TK_SpriteObject [Bush_1]");
  bush->setSmoothing(true);
  EXPECT_TRUE(bush->smoothing());
  // The object's sprite view is pooled on its own and must return when the object is destroyed.
  std::size_t views = TK_SpriteView::poolLength();
  bush->destructor();
  EXPECT_EQ(TK_SpriteView::poolLength(), views + 1);
}

TEST_F(GameObjectTest, JointsCompleteWithTheirSecondEndInEitherOrder) {
  for (bool leverFirst : {true, false}) {
    auto* a = make<TestMarker>();
    auto* b = make<TestMarker>();
    TK_Joint* joint = TK_Joint::create();
    joint->setID(9);
    joint->setName("");
    EXPECT_EQ(joint->name(), "joint_9");
    joint->setObject(leverFirst ? a : b);
    EXPECT_FALSE(joint->complete());
    EXPECT_EQ(joint->secondObjectName(), "none");
    joint->setObject(leverFirst ? b : a);
    EXPECT_TRUE(joint->complete());
    EXPECT_EQ(*a->relationships, std::vector<TK_GameObject*>{b});
    EXPECT_EQ(*b->relationships, std::vector<TK_GameObject*>{a});
    EXPECT_EQ(a->jointsList->firstItem->object, b);
    EXPECT_EQ(b->jointsList->firstItem->object, a);
    joint->setObject(a);  // a third end is ignored
    EXPECT_EQ(a->jointsList->length(), 1u);
    // Destroying either end releases the joint, detaches the other end and frees id 9, which the
    // second pass of the loop uses again.
    b->destructor();
    EXPECT_EQ(a->jointsList->length(), 0u);
    EXPECT_FALSE(TK_Joint::existJointID(9));
    a->destructor();
  }
  TK_Joint* open = TK_Joint::create();
  open->generateID();
  EXPECT_EQ(open->name(), "joint_" + std::to_string(open->id));
  TK_Joint::clearIDs();  // an open joint is released with the registry
  EXPECT_TRUE(open->isPooled());
}

}  // namespace
}  // namespace world_test
