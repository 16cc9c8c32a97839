/*
 * Runs pooled records, signals, tween pools and display views through two lives at one address,
 * and checks that nothing of the first life shows in the second. expectRecycled carries out the
 * common cycle; the first tests hand it callbacks that make, dirty, give back and inspect one kind
 * at a time. Later tests bring an object back at its old address on purpose, then fire a signal, a
 * tween or a physics contact that was bound before the dispose and expect it to reach nobody. The
 * free lists are reached through static calls and outlive a single test, so expectRecycled
 * compares lengths with a starting value instead of a fixed number.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "physics/Body.h"
#include "physics/Space.h"
#include "tavik/display/BitmapFixtures.h"
#include "tavik/platform/animation/TK_AnimationFactory.h"
#include "tavik/platform/data/BodyLink.h"
#include "tavik/platform/data/TK_Bounds.h"
#include "tavik/platform/data/TK_CellBounds.h"
#include "tavik/platform/data/TK_CellPoint.h"
#include "tavik/platform/data/TK_JointsList.h"
#include "tavik/platform/data/TK_ObjectPointer.h"
#include "tavik/platform/data/TK_Point.h"
#include "tavik/platform/display/objects/TK_BmdShape.h"
#include "tavik/platform/display/views/TK_ClipView.h"
#include "tavik/platform/display/views/TK_SpriteView.h"
#include "tavik/platform/display/views/TK_TavikClip.h"
#include "tavik/platform/pools/NamedPools.h"
#include "tavik/platform/pools/TK_PointPool.h"
#include "tavik/platform/signals/TK_Signal.h"
#include "tavik/platform/tweener/TK_TweenPool.h"
#include "tavik/platform/tweener/TK_Tweener.h"

using namespace tavik;

namespace {

// Gives the joint pointer in Axis a type with a dispose() to call. The pointer stays null here, so
// no object of this type is made.
struct NoJoint {
  void dispose() {}
};
struct Axis {  // what a joints list links; no joint in these tests
  Axis* next = nullptr;
  Axis* prev = nullptr;
  JointsListOf<Axis>* list = nullptr;
  NoJoint* joint = nullptr;
};
using Joints = JointsListOf<Axis>;

// One life cycle of a pooled kind: make, dirty, give back, make again. The second make must hand
// out the same instance, out of the pool, one generation on, with the fields create() promises.
template <class T, class Make, class GiveBack, class Dirty, class ExpectFresh>
void expectRecycled(Make make, GiveBack giveBack, Dirty dirty, ExpectFresh expectFresh) {
  auto first = make();
  // &* gives the plain address for both kinds of handle used here: the raw pointers most kinds
  // return and the shared_ptr of TK_BmdShape.
  T* address = &*first;
  dirty(*first);
  // Both numbers are read after dirty(), which may itself take objects from the same pool, and
  // before the give-back, which changes them. With generation 4 and 2 free, the give-back leads to
  // 5 and 3, the repeated one leaves them there, and the next make brings the free count back to
  // 2.
  std::uint32_t generation = address->generation();
  std::size_t free = T::poolLength();
  giveBack(first);
  EXPECT_TRUE(address->isPooled());
  EXPECT_EQ(address->generation(), generation + 1);
  EXPECT_EQ(T::poolLength(), free + 1);
  giveBack(first);  // a second give-back changes nothing
  EXPECT_EQ(address->generation(), generation + 1);
  EXPECT_EQ(T::poolLength(), free + 1);

  auto again = make();
  // Other instances may already be free, so getting this address back means that the last one
  // given back is the first handed out. The tests below rely on that order to get a reborn object
  // at the old address.
  EXPECT_EQ(&*again, address);
  EXPECT_FALSE(address->isPooled());
  EXPECT_EQ(T::poolLength(), free);
  expectFresh(*again);
  giveBack(again);
}

// Fixture that registers the pictures and the animation from which the view tests build; the stage
// with its root comes from ControlledStage.
class PoolProtocol : public ::testing::Test, public fixtures::ControlledStage {
 protected:
  void SetUp() override {
    // Two states let a clip be moved off its first one, and each holds a single bone, so a
    // correctly rebuilt clip has exactly one child.
    TK_AnimationFactory::parseFromXML("poolProtocol", std::string_view(R"(<animation>
      <state name="a" l="2"><test.PoolBone type="Sprite"><key x="1"/></test.PoolBone></state>
      <state name="b" l="2"><test.PoolBone type="Sprite"><key x="2"/></test.PoolBone></state>
    </animation>)"));
  }

  // These initialisers run while the fixture is constructed, ahead of SetUp, so test.PoolBone is
  // registered before the animation that names it is parsed. bone is never read; it is there for
  // that registration. picture and other differ in size so that a width tells which of them a
  // reused view shows.
  const runtime::ClassInfo& picture = fixtures::addPicture("test.PoolPicture", 1, 20, 10);
  const runtime::ClassInfo& other = fixtures::addPicture("test.PoolOther", 1, 30, 15);
  const runtime::ClassInfo& frames = fixtures::addPicture("test.PoolFrames", 4);
  const runtime::ClassInfo& bone = fixtures::addPicture("test.PoolBone");
};

}  // namespace

TEST_F(PoolProtocol, RecordsComeBackAtTheSameAddressWithWhatCreateSets) {
  // create() cuts toward zero: 5.9 gives 5 and -6.2 gives -6, where rounding down would give -7.
  // The 99 left in x must be overwritten by the second create().
  expectRecycled<TK_Point>([] { return TK_Point::create(5.9, -6.2); }, [](TK_Point* p) { p->dispose(); },
                           [](TK_Point& p) { p.x = 99; },
                           [](TK_Point& p) {
                             EXPECT_EQ(p.x, 5);
                             EXPECT_EQ(p.y, -6);
                           });
  expectRecycled<TK_Bounds>([] { return TK_Bounds::create(); }, [](TK_Bounds* b) { b->dispose(); },
                            [](TK_Bounds& b) { b.setValues(1, 2, 3, 4); },
                            [](TK_Bounds& b) {
                              EXPECT_EQ(b.left, 0);
                              EXPECT_EQ(b.right, 0);
                              EXPECT_EQ(b.top, 0);
                              EXPECT_EQ(b.bottom, 0);
                            });
  // create() lifts the negative row -3 to 0. setCell() stores negative cells as they are, so the
  // instance goes back to the pool with column -8.
  expectRecycled<TK_CellPoint>([] { return TK_CellPoint::create(2, -3); }, [](TK_CellPoint* c) { c->dispose(); },
                               [](TK_CellPoint& c) { c.setCell(-8, 8); },
                               [](TK_CellPoint& c) {
                                 EXPECT_EQ(c.col, 2);
                                 EXPECT_EQ(c.row, 0);
                               });
  expectRecycled<TK_CellBounds>([] { return TK_CellBounds::create(); }, [](TK_CellBounds* b) { b->dispose(); },
                                [](TK_CellBounds& b) {
                                  // The limit is set first so that the range is cut by it: asking
                                  // for 1 to 9 leaves lastCol at 3. Both the range and the limit
                                  // have to be back at their defaults in the next life, or a later
                                  // user would find its columns capped at 3.
                                  b.maxCol = 3;
                                  b.setColsRange(1, 9);
                                },
                                [](TK_CellBounds& b) {
                                  EXPECT_EQ(b.lastCol, 0);
                                  EXPECT_EQ(b.maxCol, std::numeric_limits<std::int32_t>::max());
                                });
  // Nothing lives at this address, so the pointer may be stored and compared but never followed.
  auto* owner = reinterpret_cast<TK_GameObject*>(0x10);
  expectRecycled<TK_ObjectPointer>([owner] { return TK_ObjectPointer::create(owner); },
                                   [](TK_ObjectPointer* p) { p->dispose(); }, [](TK_ObjectPointer&) {},
                                   [owner](TK_ObjectPointer& p) {
                                     EXPECT_EQ(p.object, owner);
                                     EXPECT_FALSE(p.inList);
                                     EXPECT_EQ(p.next, nullptr);
                                   });
  // The axis is still linked when the list is given back, so the pool must hand out a list that
  // has forgotten it. It is declared outside the call to outlive both lives of the list.
  Axis axis;
  expectRecycled<Joints>([] { return Joints::create(); }, [](Joints* l) { l->dispose(); },
                         [&axis](Joints& l) { l.addItem(&axis); }, [](Joints& l) { EXPECT_EQ(l.firstItem, nullptr); });
  // These points are released through a static function of the pool and not by a method of their
  // own. The fractions are cut here as well, so 1.5 and 2.5 come out as 1 and 2.
  expectRecycled<PooledPoint>([] { return TK_PointPool::create(1.5, 2.5); },
                              [](PooledPoint* p) { TK_PointPool::dispose(p); }, [](PooledPoint& p) { p.x = 40; },
                              [](PooledPoint& p) {
                                EXPECT_EQ(p.x, 1);
                                EXPECT_EQ(p.y, 2);
                              });
}

TEST_F(PoolProtocol, SignalsNodesAndTweenPoolsComeBackEmpty) {
  using Signal = TK_Signal<>;
  int hits = 0;
  // The same callback serves to add and to check. A listener left over from the first life would
  // show twice: has() would find it, and the dispatch would raise hits above 0.
  auto count = Signal::Callback::closure([&hits] { ++hits; });
  expectRecycled<Signal>([] { return Signal::create(); }, [](Signal* s) { s->dispose(); },
                         [&](Signal& s) { s.add(count); },
                         [&](Signal& s) {
                           EXPECT_FALSE(s.has(count));
                           s.dispatch();
                           EXPECT_EQ(hits, 0);
                         });
  // A node has nothing to dirty here; what counts is that the second create() sets the callback
  // and the once flag from its arguments.
  expectRecycled<TK_Listener<>>([&] { return TK_Listener<>::create(count, true); },
                                [](TK_Listener<>* n) { n->dispose(); }, [](TK_Listener<>&) {},
                                [&](TK_Listener<>& n) {
                                  EXPECT_EQ(n.callback, count);
                                  EXPECT_TRUE(n.once);
                                });
  // The timeout is still waiting when destroy() is called, so an empty pool in the next life shows
  // that unfinished entries do not carry over. Fast mode has to be off again too.
  expectRecycled<TK_TweenPool>([] { return TK_TweenPool::create(); }, [](TK_TweenPool* p) { p->destroy(); },
                               [](TK_TweenPool& p) {
                                 p.setFastMode(true);
                                 p.addTimeout(5, [] {});
                               },
                               [](TK_TweenPool& p) {
                                 EXPECT_TRUE(p.isEmpty());
                                 EXPECT_FALSE(p.paused);
                                 EXPECT_FALSE(p.fastMode());
                                 EXPECT_FALSE(p.hasTweener());
                               });
}

TEST_F(PoolProtocol, ShapesAndViewsComeBackAsNewOnes) {
  auto frame = fixtures::solidFrame(0xFFFF0000, {0, 0, 8, 8});
  // The caller's shared_ptr still refers to the shape after dispose() has pooled it, so the
  // handles of both lives end up naming one object. The width must return to the 8 of the frame
  // after having been stretched to 40.
  expectRecycled<TK_BmdShape>([&] { return TK_BmdShape::create(frame, true); },
                              [](const std::shared_ptr<TK_BmdShape>& s) { s->dispose(); },
                              [](TK_BmdShape& s) {
                                s.setCropLeft(3);
                                s.setAlpha(0.5);
                                s.setWidth(40);
                              },
                              [&](TK_BmdShape& s) {
                                EXPECT_EQ(s.cropLeft(), 0);
                                EXPECT_EQ(s.alpha(), 1);
                                EXPECT_EQ(s.width(), 8);
                                EXPECT_EQ(s.frame(), frame);
                                EXPECT_TRUE(s.smoothing());
                              });

  // Holding on to the first back end keeps its memory occupied. Otherwise the new one could be
  // allocated at the same address and the inequality check could fail by chance.
  std::shared_ptr<runtime::DisplayObject> oldBackEnd;
  TK_ViewContainer* child = nullptr;
  expectRecycled<TK_ViewContainer>([] { return TK_ViewContainer::create(); },
                                   [](TK_ViewContainer* c) { c->dispose(); },
                                   [&](TK_ViewContainer& c) {
                                     oldBackEnd = c.bmdView;
                                     c.setLocked(true);
                                     c.setX(12);
                                     // The child is remembered outside the cycle because its
                                     // parent pointer is checked after the container has gone
                                     // through both lives.
                                     child = c.createViewContainer();
                                   },
                                   [&](TK_ViewContainer& c) {
                                     EXPECT_FALSE(c.disposed);
                                     EXPECT_NE(c.bmdView, oldBackEnd);
                                     EXPECT_EQ(c.numChildren(), 0u);
                                     EXPECT_FALSE(c.locked());
                                     EXPECT_EQ(c.x(), 0);
                                   });
  EXPECT_EQ(child->parent(), nullptr);  // let go of by the disposed container, not disposed
  // No container holds the child any more, so it has to be given back by hand.
  child->dispose();

  // Flipped by the dirty step, which runs between the two makes: the first life shows picture, the
  // second shows other. The reused view must take its class and its width of 30 from the second
  // create(), and not keep the 20 of the first.
  bool first = true;
  expectRecycled<TK_SpriteView>([&] { return TK_SpriteView::create(first ? picture : other); },
                                [](TK_SpriteView* v) { v->dispose(); },
                                [&](TK_SpriteView& v) {
                                  first = false;
                                  v.setCropTop(2);
                                  v.setAlpha(0.25);
                                },
                                [&](TK_SpriteView& v) {
                                  EXPECT_FALSE(v.disposed);
                                  EXPECT_EQ(v.spriteClass(), &other);
                                  EXPECT_EQ(v.cropTop(), 0);
                                  EXPECT_EQ(v.alpha(), 1);
                                  EXPECT_EQ(v.width(), 30);
                                });

  // The clip is given back stopped on frame 3 and playing backwards. The next life must start on
  // frame 1, since frames count from 1, and run forwards.
  expectRecycled<TK_ClipView>([&] { return TK_ClipView::create(frames, false, 30); },
                              [](TK_ClipView* v) { v->dispose(); },
                              [](TK_ClipView& v) {
                                v.gotoAndStop(3);
                                v.setReverse(true);
                              },
                              [](TK_ClipView& v) {
                                EXPECT_FALSE(v.disposed);
                                EXPECT_EQ(v.currentFrame(), 1u);
                                EXPECT_FALSE(v.reverse());
                                EXPECT_EQ(v.fps(), 30);
                              });

  // The clip goes back stopped, in state 2 and with a shortened changeStateTime. The new life must
  // stand at state 1, frame 1, with the default of 8; bones kept from the old life would push
  // numChildren above 1.
  expectRecycled<TK_TavikClip>([] { return TK_TavikClip::create("poolProtocol"); },
                               [](TK_TavikClip* c) { c->dispose(); },
                               [](TK_TavikClip& c) {
                                 c.changeStateTime = 2;
                                 c.fastChangeState(2);
                                 c.stop();
                               },
                               [](TK_TavikClip& c) {
                                 EXPECT_FALSE(c.disposed);
                                 EXPECT_EQ(c.currentState(), 1u);
                                 EXPECT_EQ(c.currentFrame(), 1u);
                                 EXPECT_EQ(c.changeStateTime, 8u);
                                 EXPECT_FALSE(c.stopped);
                                 EXPECT_EQ(c.numChildren(), 1u);
                               });
}

TEST_F(PoolProtocol, ASignalAimedAtAnEndedLifeIsDroppedUncalled) {
  auto* onTick = TK_Signal<>::create();
  TK_ClipView* clip = root->createClipView(frames);
  // The delegate is bound to the present life of the clip and not just to its address, which is
  // what the checks after the rebirth depend on.
  auto step = runtime::delegate<&TK_ClipView::nextFrame>(clip);
  onTick->add(step);
  // One dispatch takes the clip from frame 1 to 2, which proves that the registration worked
  // before the life it aims at is ended.
  onTick->dispatch();
  EXPECT_EQ(clip->currentFrame(), 2u);

  clip->dispose();
  TK_ClipView* reborn = root->createClipView(frames);
  // Without the same address the remaining checks would pass for the wrong reason, so the test
  // stops here if the pool hands out another clip.
  ASSERT_EQ(reborn, clip);
  // This delegate names the same address and method as step, yet it must not count as registered,
  // because it belongs to the new life.
  EXPECT_FALSE(onTick->has(runtime::delegate<&TK_ClipView::nextFrame>(reborn)));
  onTick->dispatch();
  EXPECT_EQ(reborn->currentFrame(), 1u);  // the old life's registration did not reach it
  EXPECT_FALSE(onTick->has(step));        // and is gone from the signal

  // A registration made for the new life does work, so the signal refuses the ended life and not
  // the address.
  onTick->add(runtime::delegate<&TK_ClipView::nextFrame>(reborn));
  onTick->dispatch();
  EXPECT_EQ(reborn->currentFrame(), 2u);
  onTick->dispose();
}

TEST(NamedPools, OneListPerNameUnderTheSameRules) {
  struct Thing : runtime::Recyclable {};
  using Pools = NamedPools<Thing>;
  // Thing is local to this test, so its pools start empty and exact lengths can be checked. Both
  // objects are on the stack, so each must be taken out again before the test ends, or the lists
  // would keep pointers to dead objects.
  Thing a, b;
  EXPECT_EQ(Pools::take("test.Spider"), nullptr);
  EXPECT_TRUE(Pools::put("test.Spider", &a));
  EXPECT_FALSE(Pools::put("test.Spider", &a));  // filed once
  EXPECT_TRUE(Pools::put("test.Bat", &b));
  // Two puts were tried but only the accepted one ended a life, so the generation is 1.
  EXPECT_EQ(a.generation(), 1u);
  EXPECT_TRUE(a.inFreeList());
  EXPECT_EQ(Pools::length("test.Spider"), 1u);
  EXPECT_EQ(Pools::take("test.Spider"), &a);
  EXPECT_FALSE(a.inFreeList());
  // b is still filed under test.Bat at this point, so a null here also shows that one name never
  // draws on the list of another.
  EXPECT_EQ(Pools::take("test.Spider"), nullptr);
  EXPECT_EQ(Pools::take("test.Bat"), &b);
}

TEST_F(PoolProtocol, ViewsMadeDirectlyBelongToTheirOwner) {
  // A bone clip made directly is exactly of a pooled class: its dispose files it and the pool
  // keeps it when the owner lets go.
  auto clip = TK_View::construct<TK_TavikClip>();
  TK_TavikClip* raw = clip.get();
  // The token can be read after the view itself has been freed, when asking the view would no
  // longer be allowed.
  auto alive = clip->lifeToken();
  clip->build("poolProtocol");
  clip->dispose();
  EXPECT_TRUE(clip->isPooled());
  clip.reset();
  EXPECT_TRUE(*alive);
  TK_TavikClip* again = TK_TavikClip::create("poolProtocol");
  // raw is compared only: a match shows that the pool kept the very clip whose owner had let go.
  EXPECT_EQ(again, raw);
  again->dispose();

  // A derived view is disposed and freed when its owner lets go of it.
  class Panel : public TK_ViewContainer {};
  // Panel adds nothing, but it is a different class from the pooled TK_ViewContainer, and that
  // alone decides that it is freed and not filed.
  auto owned = TK_View::construct<Panel>();
  auto panelAlive = owned->lifeToken();
  owned.reset();  // never disposed by hand: the owner does it
  EXPECT_FALSE(*panelAlive);

  // With pooling off a bone clip from create() is freed by its dispose.
  TK_TavikClip::enablePooling = false;
  TK_TavikClip* loose = TK_TavikClip::create("poolProtocol");
  auto looseAlive = loose->lifeToken();
  loose->dispose();
  // The switch is static, so leaving it off would break later tests that expect clips to be
  // recycled.
  TK_TavikClip::enablePooling = true;
  EXPECT_FALSE(*looseAlive);
}

TEST_F(PoolProtocol, ATweenAimedAtAnEndedLifeIsDroppedUncalled) {
  TK_Tweener tweener;
  TK_ViewContainer* box = TK_ViewContainer::create();
  int completed = 0;
  tweener.addTween(box, {{"alpha", 0}}, {.time = 4, .onComplete = [&completed] { ++completed; }});
  tweener.update();
  // The tween has begun to write, so the dispose that follows cuts it off in the middle.
  EXPECT_LT(box->alpha(), 1);

  box->dispose();
  TK_ViewContainer* reborn = TK_ViewContainer::create();
  ASSERT_EQ(reborn, box);
  // One update counts as one unit of time, so of the 4 units 3 are left. Six updates would be
  // enough to finish the tween and call onComplete if it were still running.
  for (int i = 0; i < 6; ++i) tweener.update();
  EXPECT_EQ(reborn->alpha(), 1);  // the old life's tween never wrote into the new one
  EXPECT_EQ(completed, 0);
  EXPECT_TRUE(tweener.isEmpty());

  // The same tweener accepts a new tween on the new life and brings x to 10 in two updates.
  tweener.addTween(reborn, {{"x", 10}}, {.time = 2});
  tweener.update();
  tweener.update();
  EXPECT_EQ(reborn->x(), 10);
  reborn->dispose();
}

TEST_F(PoolProtocol, AContactOfABodyBoundToAnEndedLifeResolvesToNull) {
  physics::Space space;
  space.setGravity({0, 980});
  physics::BodyPtr ground = physics::Body::create(physics::BodyType::Static);
  const std::vector<physics::Vec2> floor = {{-200, 0}, {200, 0}, {200, 40}, {-200, 40}};
  ground->addPolygon(floor);
  space.add(ground);
  physics::BodyPtr ball = physics::Body::create(physics::BodyType::Dynamic);
  ball->addCircle(10);
  // Gravity points to positive y, so up is negative. A radius of 10 centred at y = -10 touches the
  // top edge of the floor at y = 0 from the start, and contacts are reported within the few steps
  // taken below.
  ball->setPosition({0, -10});
  space.add(ball);

  TK_ViewContainer* owner = TK_ViewContainer::create();  // stands for a pooled game object
  BodyLink::bind(ball->userData(), owner);
  std::vector<TK_ViewContainer*> seen;
  space.addListener({physics::InteractionEvent::Ongoing, physics::InteractionKind::Collision,
                     physics::CallbackType::any(), physics::CallbackType::any(),
                     physics::InteractionHandler::closure([&](const physics::InteractionReport& r) {
                       // The report does not promise which body comes first, so the ball is picked
                       // by its address.
                       physics::Body& moving = &r.first == ball.get() ? r.first : r.second;
                       // The object is looked up at each contact, so every entry in seen tells
                       // whether the binding was live in that step.
                       seen.push_back(BodyLink::liveObject<TK_ViewContainer>(moving.userData()));
                     })});
  // Clears seen before stepping, so the entries checked after a call come from that call alone.
  auto steps = [&](int n) {
    seen.clear();
    for (int i = 0; i < n; ++i) space.step(1.0 / 45);
    return seen;
  };
  ASSERT_FALSE(steps(5).empty());
  EXPECT_EQ(seen.back(), owner);

  // The ball stays in the space with its binding untouched while the object it names goes back to
  // the pool.
  owner->dispose();
  EXPECT_EQ(BodyLink::liveObject<TK_ViewContainer>(ball->userData()), nullptr);  // given back
  TK_ViewContainer* reborn = TK_ViewContainer::create();
  ASSERT_EQ(reborn, owner);
  ASSERT_FALSE(steps(3).empty());
  for (TK_ViewContainer* o : seen) EXPECT_EQ(o, nullptr);  // the old binding reaches nobody

  // Binding again ties the ball to the current life, and contacts resolve once more.
  BodyLink::bind(ball->userData(), reborn);
  ASSERT_FALSE(steps(2).empty());
  EXPECT_EQ(seen.back(), reborn);
  space.remove(ball);
  space.remove(ground);
  reborn->dispose();
}
