/*
 * Checks the order listeners run in, changes to the listener list during a dispatch, and the
 * enter-frame broadcast, with closures that append to a log vector that is then compared whole.
 * Dispatchers share one enter-frame list, so that test ends by checking that its count is back at
 * zero. The timer test sets a virtual clock and polls by hand, since a tick needs both a due time
 * and a poll.
 */
#include "runtime/EventDispatcher.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "runtime/Clock.h"
#include "runtime/Timer.h"

using runtime::Event;
using runtime::EventDispatcher;
using runtime::EventListener;

namespace {
// The log is held by reference and must outlive the listener; the name is copied. Keep the
// returned listener in a variable if it has to be removed or added again.
EventListener record(std::vector<std::string>& log, std::string name) {
  return EventListener::closure([&log, name](Event&) { log.push_back(name); });
}
}  // namespace

TEST(EventDispatcher, PriorityThenOrderAddedAndAddedOnce) {
  EventDispatcher d;
  std::vector<std::string> log;
  auto a = record(log, "a");
  d.addEventListener("x", a);
  d.addEventListener("x", record(log, "b"), 5);
  d.addEventListener("x", record(log, "c"));
  d.addEventListener("x", a, 9);  // already registered: keeps priority 0
  d.addEventListener("y", record(log, "y"));
  d.dispatchEvent(Event("x"));
  // b leads with priority 5; a and c share 0 and run in the order added.
  EXPECT_EQ(log, (std::vector<std::string>{"b", "a", "c"}));
  d.removeEventListener("x", a);
  log.clear();
  d.dispatchEvent(Event("x"));
  EXPECT_EQ(log, (std::vector<std::string>{"b", "c"}));
  EXPECT_TRUE(d.hasEventListener("y"));
  EXPECT_FALSE(d.hasEventListener("z"));
}

TEST(EventDispatcher, ChangesDuringDispatch) {
  EventDispatcher d;
  std::vector<std::string> log;
  auto late = record(log, "late");
  auto second = record(log, "second");
  d.addEventListener("x", EventListener::closure([&](Event& e) {
    log.push_back("first");
    EXPECT_EQ(e.target(), &d);
    // second is removed before its turn and so is skipped in this same dispatch, while late waits
    // for the next one.
    d.removeEventListener("x", second);
    d.addEventListener("x", late);
  }));
  d.addEventListener("x", second);
  d.dispatchEvent(Event("x"));
  EXPECT_EQ(log, (std::vector<std::string>{"first"}));
  log.clear();
  d.dispatchEvent(Event("x"));
  EXPECT_EQ(log, (std::vector<std::string>{"first", "late"}));
}

TEST(EventDispatcher, DestroyedByOwnListener) {
  auto d = std::make_unique<EventDispatcher>();
  int calls = 0;
  // The reset destroys the dispatcher while its own dispatchEvent is still running, so the loop
  // must stop there without touching its members: the second listener is not called and the count
  // stays at 1.
  d->addEventListener("x", EventListener::closure([&](Event&) { ++calls; d.reset(); }));
  d->addEventListener("x", EventListener::closure([&](Event&) { ++calls; }));
  d->dispatchEvent(Event("x"));
  EXPECT_EQ(calls, 1);
}

TEST(EventDispatcher, EnterFrameReachesEveryDispatcherByPriority) {
  std::vector<std::string> log;
  auto screenManager = std::make_unique<EventDispatcher>();
  auto tweener = std::make_unique<EventDispatcher>();
  auto other = std::make_unique<EventDispatcher>();
  screenManager->addEventListener(Event::ENTER_FRAME, record(log, "screens"));
  tweener->addEventListener(Event::ENTER_FRAME, record(log, "tweener"), 10);
  auto once = EventListener::closure([&](Event& e) {
    log.push_back("other");
    EXPECT_EQ(e.target(), other.get());
  });
  other->addEventListener(Event::ENTER_FRAME, once);
  EventDispatcher::broadcastEnterFrame();
  EXPECT_EQ(log, (std::vector<std::string>{"tweener", "screens", "other"}));

  log.clear();
  other->removeEventListener(Event::ENTER_FRAME, once);
  // Destroying a dispatcher must take its listeners out of the shared list, or the next broadcast
  // would reach a dead object.
  screenManager.reset();
  EventDispatcher::broadcastEnterFrame();
  EXPECT_EQ(log, (std::vector<std::string>{"tweener"}));
  tweener.reset();
  EXPECT_EQ(EventDispatcher::enterFrameListenerCount(), 0u);
}

TEST(Timer, FiresOnTheClockAndCompletes) {
  runtime::Clock::useVirtualTime();
  runtime::Clock::setVirtualMillis(0);
  runtime::Timer t(100, 2);
  std::vector<std::string> log;
  t.addEventListener(Event::TIMER, record(log, "tick"));
  t.addEventListener(Event::TIMER_COMPLETE, record(log, "done"));
  t.start();
  runtime::Clock::setVirtualMillis(99);
  runtime::Timer::pollAll();
  EXPECT_TRUE(log.empty());
  runtime::Clock::setVirtualMillis(100);
  runtime::Timer::pollAll();
  // The second tick was due at 200. At 450 it fires once, reaches the repeat count of 2 and
  // completes, so the extra poll that follows adds nothing.
  runtime::Clock::setVirtualMillis(450);  // late: one tick, no burst
  runtime::Timer::pollAll();
  runtime::Timer::pollAll();
  EXPECT_EQ(log, (std::vector<std::string>{"tick", "tick", "done"}));
  EXPECT_FALSE(t.running());
  EXPECT_EQ(t.currentCount(), 2);
}
