/*
 * Covers the shared tweener that runs on the enter-frame broadcast, and the pools that a tweener
 * steps along with its own tweens. The GlobalTweener tests call frame() and watch when the tweener
 * starts and stops listening; the TweenPool tests use local tweeners and call update themselves.
 * Pools are attached to one tweener at a time, go idle when they run empty and are reused once
 * destroyed, so tests destroy the pools they create.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TweenTargets.h"
#include "runtime/EventDispatcher.h"
#include "tavik/platform/tweener/TK_TweenPool.h"
#include "tavik/platform/tweener/TK_Tweener.h"

using namespace tavik;
using tavik_test::Target;

namespace {
void frame() { runtime::EventDispatcher::broadcastEnterFrame(); }

struct GlobalTweener : ::testing::Test {
  TK_Tweener& global = TK_Tweener::global();
  // The global tweener is shared by the whole process. If an earlier test left work in it, this
  // fatal check keeps the test body from running on a false start.
  void SetUp() override { ASSERT_TRUE(global.isEmpty()); }
  void TearDown() override {
    global.setFastMode(false);
    TK_Tweener::removeAll();
  }
};
}  // namespace

TEST_F(GlobalTweener, ListensOnlyWhileItHasWork) {
  Target view;
  // Taken as a baseline, since other code may be listening already; the checks below only look at
  // the difference.
  std::size_t idle = runtime::EventDispatcher::enterFrameListenerCount();
  auto owned = global.getTween(&view, {{"x", 10}});
  EXPECT_EQ(runtime::EventDispatcher::enterFrameListenerCount(), idle);  // getTween starts nothing
  global.remove(&view);

  bool fired = false;
  global.addTimeout(3, [&] { fired = true; });
  // Adding work is what makes the tweener start listening, and running empty makes it stop.
  EXPECT_EQ(runtime::EventDispatcher::enterFrameListenerCount(), idle + 1);
  frame();
  frame();
  EXPECT_FALSE(fired);
  frame();
  EXPECT_TRUE(fired);
  EXPECT_TRUE(global.isEmpty());
  EXPECT_EQ(runtime::EventDispatcher::enterFrameListenerCount(), idle);
  EXPECT_TRUE(global.paused);
}

TEST_F(GlobalTweener, RunsBeforeListenersOfLowerPriority) {
  Target view;
  std::vector<double> seen;
  runtime::EventDispatcher screens;
  // Registered before the tween is added, yet it must see the stepped values. Had it run ahead of
  // the tweener, it would have seen 0 and 1.
  screens.addEventListener(runtime::Event::ENTER_FRAME,
                           runtime::EventListener::closure([&](runtime::Event&) { seen.push_back(view["x"]); }));
  global.addTween(&view, {{"x", 2}}, TimeOptions{.time = 2});
  frame();
  frame();
  EXPECT_EQ(seen, (std::vector<double>{1, 2}));
}

TEST_F(GlobalTweener, FastModeTakesTwoStepsPerFrame) {
  Target view;
  TK_TweenPool* pool = TK_TweenPool::create();
  Target pooled;
  pool->addTween(&pooled, {{"x", 10}}, TimeOptions{.time = 10});
  global.addPool(pool);
  global.setFastMode(true);
  global.addTween(&view, {{"x", 10}}, TimeOptions{.time = 10});
  frame();
  // One step is 10 / 10 = 1, so two steps per frame give 2, for the tweener's own tween and for
  // the one in the attached pool.
  EXPECT_EQ(view["x"], 2);
  EXPECT_EQ(pooled["x"], 2);
  global.update();  // a direct call advances one
  EXPECT_EQ(view["x"], 3);
  global.removePool(pool, true);
}

TEST(TweenPool, RunsEmptyOnceThenIdlesUntilTheNextTween) {
  TK_Tweener game;
  TK_TweenPool* pool = TK_TweenPool::create();
  int completes = 0;
  pool->addCompleteCallback([&] { ++completes; });
  game.addPool(pool);
  EXPECT_TRUE(pool->hasTweener());
  EXPECT_EQ(pool->tweener(), &game);
  bool fired = false;
  pool->addTimeout(2, [&] { fired = true; });
  game.update();
  game.update();
  EXPECT_TRUE(fired);
  EXPECT_EQ(completes, 1);
  // The pool emptied on the second update, which fired the callback and paused it; the third
  // update therefore adds no second call.
  EXPECT_TRUE(pool->paused);  // idle: skipped by its tweener
  game.update();
  EXPECT_EQ(completes, 1);
  EXPECT_FALSE(game.isEmpty());  // the attached pool still counts

  Target object;
  // Adding a tween wakes the pool by itself, with no call to play.
  pool->addTween(&object, {{"x", 5}}, TimeOptions{.time = 5});
  EXPECT_FALSE(pool->paused);
  game.update();
  EXPECT_EQ(object["x"], 1);
  game.removePool(pool);
  EXPECT_FALSE(pool->hasTweener());
  game.update();
  // Once detached, the pool is no longer stepped and the value stays at 1.
  EXPECT_EQ(object["x"], 1);
  pool->destroy();
}

TEST(TweenPool, AttachingMovesAndReordersPools) {
  TK_Tweener screens, game;
  TK_TweenPool* a = TK_TweenPool::create();
  TK_TweenPool* b = TK_TweenPool::create();
  Target ta, tb;
  std::vector<std::string> order;
  a->addTween(&ta, {{"x", 9}}, TimeOptions{.time = 9, .onUpdate = [&] { order.push_back("a"); }});
  b->addTween(&tb, {{"x", 9}}, TimeOptions{.time = 9, .onUpdate = [&] { order.push_back("b"); }});
  screens.addPool(a);
  game.addPool(a);  // moves
  EXPECT_EQ(a->tweener(), &game);
  EXPECT_TRUE(screens.isEmpty());
  game.addPool(b);
  game.update();
  game.addPool(a);  // already here: to the head
  game.update();
  // The pool attached last is stepped first: b and a in the first update, then a and b after a was
  // attached again.
  EXPECT_EQ(order, (std::vector<std::string>{"b", "a", "a", "b"}));
  screens.removePool(b);  // attached elsewhere: ignored
  EXPECT_EQ(b->tweener(), &game);
  game.removePool(a, true);
  game.removePool(b, true);
  // Of the two pools, b was destroyed last and comes back first.
  EXPECT_EQ(TK_TweenPool::create(), b);  // destroyed pools are handed out again
  b->destroy();
}

TEST(TweenPool, OwnerDestroyedFromItsOwnTween) {
  TK_Tweener game;
  TK_TweenPool* mine = TK_TweenPool::create();
  TK_TweenPool* other = TK_TweenPool::create();
  Target object, neighbour;
  // A game object destroys itself (and so its pool) when its tween completes.
  mine->addTween(&object, {{"x", 1}}, TimeOptions{.time = 1, .onComplete = [&] { mine->destroy(); }});
  other->addTween(&neighbour, {{"x", 2}}, TimeOptions{.time = 2});
  game.addPool(other);
  // Attached last and so stepped first: its tween completes and destroys the pool while the walk
  // still has the other one ahead.
  game.addPool(mine);
  game.update();
  EXPECT_FALSE(mine->hasTweener());
  EXPECT_EQ(neighbour["x"], 1);  // still stepped in that update
  game.update();
  EXPECT_EQ(neighbour["x"], 2);
  game.removePool(other, true);
}
