/*
 * Pins down the order, lifetime and pooling rules of TK_Signal. Recorders write their names into a
 * shared log, and the tests compare that log after one or more dispatches, so a wrong order, a
 * missing call or an extra call all show up as a different list. The cases then change the signal
 * from inside a callback: removing, adding, dispatching again, disposing and throwing.
 */
#include "tavik/platform/signals/TK_Signal.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using tavik::TK_Signal;

namespace {

struct Recorder {
  std::vector<std::string>* log;
  std::string name;
  void onSignal() { log->push_back(name); }
  void onText(const std::string& s) { log->push_back(name + ":" + s); }
};

using Plain = TK_Signal<>;
using Text = TK_Signal<const std::string&>;

// Makes a new callback value on each call. The tests rely on two values for the same recorder
// being equal, since that is how remove and has find an earlier registration.
Plain::Callback cb(Recorder& r) { return runtime::delegate<&Recorder::onSignal>(&r); }

struct SignalTest : ::testing::Test {
  std::vector<std::string> log;
  Recorder a{&log, "a"}, b{&log, "b"}, c{&log, "c"};
  Plain* signal = Plain::create();
  void TearDown() override { signal->dispose(); }
};

}  // namespace

TEST_F(SignalTest, NewestFirstAndRegisteredOnce) {
  signal->add(cb(a));
  signal->add(cb(b));
  signal->add(cb(c));
  signal->add(cb(a));  // registered already: keeps its place
  signal->dispatch();
  EXPECT_EQ(log, (std::vector<std::string>{"c", "b", "a"}));

  signal->remove(cb(a));
  EXPECT_FALSE(signal->has(cb(a)));
  EXPECT_TRUE(signal->has(cb(b)));
  signal->remove(cb(a));  // never mind an unregistered callback
  signal->add(cb(a));     // removed and added again: newest again
  log.clear();
  signal->dispatch();
  EXPECT_EQ(log, (std::vector<std::string>{"a", "c", "b"}));
}

TEST_F(SignalTest, OnceFlagKeptByFirstRegistration) {
  signal->addOnce(cb(a));
  signal->add(cb(a));  // stays a once-registration
  signal->add(cb(b));
  signal->addOnce(cb(b));  // stays permanent
  signal->dispatch();
  // The first dispatch logs b and a and then drops a; this one finds only b, which makes b, a, b.
  signal->dispatch();
  EXPECT_EQ(log, (std::vector<std::string>{"b", "a", "b"}));
  EXPECT_FALSE(signal->has(cb(a)));
}

struct Remover {
  Plain* signal;
  std::vector<std::string>* log;
  Plain::Callback added, removed;
  void run() {
    log->push_back("remover");
    signal->remove(runtime::delegate<&Remover::run>(this));  // the walk goes on to older ones
    signal->add(added);                                    // waits for the next dispatch
    signal->remove(removed);                               // not reached yet: not called
  }
};

TEST_F(SignalTest, ChangesDuringDispatch) {
  Remover remover{signal, &log, cb(c), cb(b)};
  signal->add(cb(a));
  signal->add(cb(b));
  signal->add(runtime::delegate<&Remover::run>(&remover));
  // The order is remover, b, a. The remover takes out itself and b and adds c, so only a is left
  // to call; the next dispatch then starts with c.
  signal->dispatch();
  EXPECT_EQ(log, (std::vector<std::string>{"remover", "a"}));
  log.clear();
  signal->dispatch();
  EXPECT_EQ(log, (std::vector<std::string>{"c", "a"}));
}

TEST_F(SignalTest, NestedDispatchCallsOnceCallbackAgain) {
  int depth = 0;
  auto reenter = Plain::Callback::closure([&, sig = signal] {
    log.push_back("once");
    // Only the outermost call dispatches again, so the recursion ends after two entries. The
    // nested dispatch still finds the once callback registered.
    if (depth++ == 0) sig->dispatch();
  });
  signal->addOnce(reenter);
  signal->dispatch();
  EXPECT_EQ(log, (std::vector<std::string>{"once", "once"}));
  EXPECT_FALSE(signal->has(reenter));
}

TEST_F(SignalTest, DisposeDuringDispatchStopsTheRest) {
  Plain* other = Plain::create();
  auto disposer = Plain::Callback::closure([&] {
    log.push_back("disposer");
    other->dispose();
  });
  other->add(cb(a));
  // Added after a and therefore called first, which leaves a as the callback that the disposal
  // must cut off.
  other->add(disposer);
  other->dispatch();
  EXPECT_EQ(log, (std::vector<std::string>{"disposer"}));
  other->dispose();  // a second dispose does nothing
  Plain* again = Plain::create();
  // The pool hands the same object back, and the check below shows that its old callbacks did not
  // come with it.
  EXPECT_EQ(again, other);
  EXPECT_FALSE(again->has(cb(a)));
  again->dispose();
}

TEST_F(SignalTest, ThrowingCallbackEndsDispatchAndKeepsOnce) {
  auto thrower = Plain::Callback::closure([] { throw std::runtime_error("boom"); });
  signal->add(cb(a));
  signal->addOnce(thrower);
  // The thrower is newer than a, so the exception leaves before a is reached and the log stays
  // empty.
  EXPECT_THROW(signal->dispatch(), std::runtime_error);
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(signal->has(thrower));
}

TEST_F(SignalTest, PoolsSignalsAndNodes) {
  Plain* s = Plain::create();
  s->add(cb(a));
  s->add(cb(b));
  // Taken while both nodes are in use, so disposing must raise the length by exactly two, and one
  // later add must lower it by one.
  std::size_t nodes = tavik::TK_Listener<>::poolLength();
  s->dispose();
  EXPECT_EQ(tavik::TK_Listener<>::poolLength(), nodes + 2);
  Plain* t = Plain::create();
  EXPECT_EQ(t, s);
  signal->add(cb(c));  // any signal reuses the disposed nodes
  EXPECT_EQ(tavik::TK_Listener<>::poolLength(), nodes + 1);
  t->dispose();
}

TEST(SignalForms, OneArgumentPassedToEveryCallback) {
  std::vector<std::string> log;
  Recorder a{&log, "a"}, b{&log, "b"};
  Text* text = Text::create();
  text->add(runtime::delegate<&Recorder::onText>(&a));
  text->add(runtime::delegate<&Recorder::onText>(&b));
  text->dispatchWithString("Levels");
  EXPECT_EQ(log, (std::vector<std::string>{"b:Levels", "a:Levels"}));
  text->dispose();
}
