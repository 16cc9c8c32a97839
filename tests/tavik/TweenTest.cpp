/*
 * Drives a TK_Tweener by hand, one update at a time, and checks property values and callbacks
 * after a known number of updates. Times and delays are therefore counts of updates, and a linear
 * tween from 0 to 40 in 4 updates writes 10, 20, 30 and 40. The fixture supplies the tweener, one
 * target and a log that callbacks append to. The later tests cover overlapping tweens, pausing,
 * changes made from callbacks, tweens stepped by their owner, and colour and sound.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TweenTargets.h"
#include "runtime/Errors.h"
#include "tavik/platform/events/TK_TweenerEvent.h"
#include "tavik/platform/tweener/TK_Easing.h"
#include "tavik/platform/tweener/TK_Tweener.h"

using namespace tavik;
using tavik_test::Target;

namespace {

struct TweenTest : ::testing::Test {
  TK_Tweener tweener;  // owner-driven
  Target view;
  std::vector<std::string> log;

  // The returned callback holds the fixture pointer and its own copy of the text, so it may
  // outlive the options object it is stored in.
  TweenCallback note(std::string what) {
    return [this, what] { log.push_back(what); };
  }
  // Runs updates until `done` holds; gives the number of the update that made it hold (0: never).
  template <class F>
  int updatesUntil(F done, int limit = 200) {
    // Counting from 1 keeps 0 free to mean that the condition never held. The condition is tested
    // after an update, so one that holds beforehand still costs one update.
    for (int i = 1; i <= limit; ++i) {
      tweener.update();
      if (done()) return i;
    }
    return 0;
  }
};

}  // namespace

TEST_F(TweenTest, DelayAndTimeCountUpdates) {
  struct Case {
    int delay, time;
  };
  for (Case c : {Case{0, 1}, Case{0, 12}, Case{3, 5}, Case{15, 2}}) {
    // The tweener is given only a pointer to this local; the loop below runs past the end of the
    // tween, so nothing refers to it when the case is over.
    Target t({{"x", 0}});
    std::vector<int> written;
    TimeOptions options;
    options.time = c.time;
    options.delay = c.delay;
    int update = 0;
    // Reads the loop counter by reference, so each entry is the number of the update in which the
    // write happened. That is why the loop below uses this variable instead of declaring its own.
    options.onUpdate = [&] { written.push_back(update); };
    tweener.addTween(&t, {{"x", 100}}, options);
    for (update = 1; update <= c.delay + c.time + 3; ++update) tweener.update();
    ASSERT_FALSE(written.empty());
    // With delay 3 and time 5 the first write falls on update 4 and the last on update 8. The
    // three extra updates would reveal a late write.
    EXPECT_EQ(written.front(), c.delay + 1) << c.delay << "/" << c.time;
    EXPECT_EQ(written.back(), c.delay + c.time) << c.delay << "/" << c.time;
    EXPECT_EQ(t["x"], 100);
  }
  for (int time : {1, 100}) {
    bool fired = false;
    tweener.addTimeout(time, [&] { fired = true; });
    EXPECT_EQ(updatesUntil([&] { return fired; }), time);
  }
  EXPECT_TRUE(tweener.isEmpty());
}

TEST_F(TweenTest, InitValueThenStepsThenCompleteAfterUnlink) {
  TimeOptions options;
  options.time = 12;
  // Declared ahead of the callback, which captures it by reference; it is filled by addTween
  // before the first update can complete the tween.
  std::shared_ptr<TK_Tween> tween;
  options.onComplete = [&] {
    EXPECT_FALSE(tween->linked);
    log.push_back("complete");
  };
  tween = tweener.addTween(&view, {{"init_alpha", 0}, {"alpha", 1}}, options);
  // The init_ value is written by addTween itself, before an update has run.
  EXPECT_EQ(view["alpha"], 0);
  tweener.update();
  EXPECT_DOUBLE_EQ(view["alpha"], 1.0 / 12);
  // One of the twelve steps is already done, so eleven are left.
  EXPECT_EQ(updatesUntil([&] { return !log.empty(); }), 11);
  EXPECT_EQ(view["alpha"], 1);
  EXPECT_EQ(log, (std::vector<std::string>{"complete"}));
  EXPECT_EQ(tween->frame, 12);  // an ended tween stays readable
}

TEST_F(TweenTest, DelayedTweenCapturesWhenItStarts) {
  TimeOptions options;
  options.time = 4;
  options.delay = 15;
  int begunAt = 0, update = 0;
  options.onBegin = [&] { begunAt = update; };
  tweener.addTween(&view, {{"init_scale", 0}, {"scale", 1}}, options);
  // The init_ value shows during the delay too, although the real start is only read when the
  // delay is over.
  EXPECT_EQ(view["scale"], 0);
  for (update = 1; update <= 10; ++update) tweener.update();
  view.props["scale"] = 0.6;  // changed meanwhile: becomes the start
  // Goes on from 11. Updates 1 to 15 use up the delay and update 16 makes the first step: from 0.6
  // to 1 in 4 steps is 0.1 a step, hence 0.7.
  for (; update <= 16; ++update) tweener.update();
  EXPECT_EQ(begunAt, 16);
  EXPECT_DOUBLE_EQ(view["scale"], 0.7);

  TimeOptions plain;
  plain.onBegin = note("begin");
  tweener.addTween(&view, {{"x", 5}}, plain);
  // The condition never holds, so the helper just runs a fixed number of updates; other tests use
  // it the same way.
  updatesUntil([] { return false; }, 5);
  EXPECT_TRUE(log.empty());  // no delay: no onBegin
}

TEST_F(TweenTest, WholeNumberNamesRoundingAndBooleans) {
  view.props["x"] = 10.7;
  TimeOptions options;
  options.time = 3;
  tweener.addTween(&view, {{"x", 20}}, options);
  updatesUntil([] { return false; }, 3);
  // A fractional start of 10.7 makes this whole-number property stop at 19, one short of the goal,
  // while the whole start of 10 below reaches 20.
  EXPECT_EQ(view["x"], 19);
  view.props["x"] = 10;
  tweener.addTween(&view, {{"x", 20}}, options);
  updatesUntil([] { return false; }, 3);
  EXPECT_EQ(view["x"], 20);

  Target r({{"speed", 0}});
  TimeOptions rounded;
  rounded.time = 2;
  // The name speed gets no whole-number treatment by itself, so the rounding has to be asked for.
  rounded.rounded = true;
  tweener.addTween(&r, {{"speed", -5}}, rounded);
  tweener.update();
  EXPECT_EQ(r["speed"], -2);  // -2.5 rounds upwards

  Target b({{"visible", 1}});
  // Target stores any nonzero value as 1, so 0.75, 0.5 and 0.25 still read as visible and only the
  // final 0 switches it off.
  b.booleans = {"visible"};
  TimeOptions hide;
  hide.time = 4;
  tweener.addTween(&b, {{"visible", 0}}, hide);
  updatesUntil([] { return false; }, 3);
  EXPECT_EQ(b["visible"], 1);
  tweener.update();
  EXPECT_EQ(b["visible"], 0);
}

TEST_F(TweenTest, RepeatAndReverseCourses) {
  Target fader({{"alpha", 0}});
  TimeOptions options;
  options.time = 20;
  options.reverse = true;
  int update = 0, turnedAt = 0, endedAt = 0;
  options.onReverse = [&] { turnedAt = update; log.push_back("reverse"); };
  options.onComplete = note("complete");
  options.onReverseComplete = [&] { endedAt = update; log.push_back("reverseComplete"); };
  tweener.addTween(&fader, {{"alpha", 1}}, options);
  // The way out ends on update 20 and the way back on update 40; the five extra updates show that
  // no callback fires twice.
  for (update = 1; update <= 45; ++update) tweener.update();
  EXPECT_EQ(turnedAt, 20);
  EXPECT_EQ(endedAt, 40);
  EXPECT_EQ(log, (std::vector<std::string>{"reverse", "complete", "reverseComplete"}));
  EXPECT_EQ(fader["alpha"], 0);

  log.clear();
  TimeOptions loop;
  loop.time = 3;
  loop.repeat = true;
  loop.onComplete = note("complete");
  tweener.addTween(&view, {{"x", 3}}, loop);
  std::vector<double> xs;
  for (int i = 0; i < 7; ++i) {
    tweener.update();
    xs.push_back(view["x"]);
  }
  // After 3 the next update writes 1 again, so the return to the start costs no update of its own.
  // A looping tween never counts as complete, which keeps the log empty.
  EXPECT_EQ(xs, (std::vector<double>{1, 2, 3, 1, 2, 3, 1}));
  EXPECT_TRUE(log.empty());
  tweener.remove(&view);
  EXPECT_TRUE(tweener.isEmpty());
}

TEST_F(TweenTest, TimeBelowOneTakesOneStep) {
  // Both values must finish within the first update, writing the end value and calling onComplete
  // once.
  for (double time : {0.0, 0.5}) {
    log.clear();
    view.props["x"] = 0;
    TimeOptions options;
    options.time = time;
    options.onComplete = note("complete");
    tweener.addTween(&view, {{"x", 50}}, options);
    tweener.update();
    EXPECT_EQ(view["x"], 50);
    EXPECT_EQ(log, (std::vector<std::string>{"complete"}));
  }
  // A negative delay counts as none.
  TimeOptions late;
  late.time = 1;
  late.delay = -3;
  tweener.addTween(&view, {{"x", 7}}, late);
  tweener.update();
  EXPECT_EQ(view["x"], 7);
}

TEST_F(TweenTest, MissingPropertyNamesKeyAndSource) {
  // One plain name and one with the prefix; the message has to quote the key just as it was passed
  // in.
  for (std::string key : {"width", "init_height"}) {
    try {
      tweener.addTween(&view, {{key, 1}, {"alpha", 0}});
      FAIL() << key;
    } catch (const runtime::Error& e) {
      EXPECT_EQ(std::string(e.what()), "Error: Переменная " + key + " не найдена в объекте [object Target]");
    }
  }
  EXPECT_EQ(tweener.getTweenObject(&view), nullptr);  // no empty record left behind
  EXPECT_TRUE(tweener.isEmpty());
  // A delayed tween fails when it starts, once.
  TimeOptions delayed;
  delayed.delay = 1;
  tweener.addTween(&view, {{"width", 1}}, delayed);
  tweener.update();
  // The first update used up the delay, so the lookup of the name happens here. The next update
  // must not throw again, because the failed tween is gone.
  EXPECT_THROW(tweener.update(), runtime::Error);
  tweener.update();
  EXPECT_TRUE(tweener.isEmpty());
}

TEST_F(TweenTest, NewestTweenIsSteppedFirst) {
  TimeOptions options;
  options.time = 4;
  tweener.addTween(&view, {{"x", 40}}, options);
  tweener.addTween(&view, {{"x", -40}}, options);
  // The newer tween writes -10 first and the older one then overwrites it with 10.
  tweener.update();
  EXPECT_EQ(view["x"], 10);  // the older one wrote last
}

// A delay left unset and a delay of 0 are different requests: only the explicit 0 takes property
// names away from tweens already running on the same source.
TEST_F(TweenTest, OverlapRemovalOnlyWithExplicitDelayNotAbove0) {
  TimeOptions running;
  running.time = 10;
  running.onComplete = note("both");
  tweener.addTween(&view, {{"scale", 2}, {"alpha", 0}}, running);
  TimeOptions takeover;
  takeover.time = 10;
  takeover.delay = 0;
  // The running tween loses scale but still has alpha, so it goes on and its onComplete fires.
  tweener.addTween(&view, {{"scale", 5}}, takeover);
  for (int i = 0; i < 10; ++i) tweener.update();
  EXPECT_EQ(view["scale"], 5);
  EXPECT_EQ(view["alpha"], 0);
  EXPECT_EQ(log, (std::vector<std::string>{"both"}));

  log.clear();
  running.onComplete = note("scaleOnly");
  // This tween has only the one property, so losing it leaves nothing to run and its onComplete
  // must stay silent.
  tweener.addTween(&view, {{"scale", 1}}, running);
  tweener.addTween(&view, {{"scale", 3}}, takeover);  // the running tween is unlinked whole
  for (int i = 0; i < 12; ++i) tweener.update();
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(view["scale"], 3);

  TimeOptions later = takeover;
  later.delay = 10;
  TimeOptions unspecified;
  unspecified.time = 10;
  for (const TimeOptions* second : {&later, &unspecified}) {
    log.clear();
    tweener.addTween(&view, {{"scale", 1}}, running);
    tweener.addTween(&view, {{"scale", 4}}, *second);  // no removal: both run
    // Long enough for the slower case, which needs 10 updates of delay and 10 of movement.
    for (int i = 0; i < 25; ++i) tweener.update();
    EXPECT_EQ(log, (std::vector<std::string>{"scaleOnly"}));
  }

  // A tween made without delay keeps its init_ key, so it only loses the name.
  log.clear();
  running.onComplete = note("init");
  tweener.addTween(&view, {{"init_scale", 0}, {"scale", 1}}, running);
  tweener.addTween(&view, {{"scale", 2}}, takeover);
  for (int i = 0; i < 10; ++i) tweener.update();
  EXPECT_EQ(log, (std::vector<std::string>{"init"}));
  // Made with a delay, its init_ key is gone: it is unlinked whole.
  log.clear();
  TimeOptions delayed = running;
  delayed.delay = 2;
  tweener.addTween(&view, {{"init_scale", 0}, {"scale", 1}}, delayed);
  tweener.addTween(&view, {{"scale", 2}}, takeover);
  for (int i = 0; i < 15; ++i) tweener.update();
  EXPECT_TRUE(log.empty());
}

TEST_F(TweenTest, RemovePauseAndRewind) {
  Target rasteriser;
  bool fired = false;
  // The target serves only as the key under which the timeout is filed, so removing that source
  // cancels the timeout.
  tweener.addTimeoutFrom(&rasteriser, 3, [&] { fired = true; });
  tweener.remove(&rasteriser);
  tweener.remove(&view);  // no record: nothing happens
  EXPECT_EQ(updatesUntil([&] { return fired; }, 10), 0);

  TimeOptions options;
  options.time = 4;
  options.delay = 2;
  tweener.addTween(&view, {{"x", 40}}, options);
  tweener.pause(&view);
  updatesUntil([] { return false; }, 5);
  EXPECT_EQ(view["x"], 0);  // the delay froze too
  tweener.play(&view);
  // The whole delay of 2 is still due after the pause, so the third update makes the first step,
  // 40 / 4 = 10.
  updatesUntil([] { return false; }, 3);
  EXPECT_EQ(view["x"], 10);
  tweener.rewind(&view);
  tweener.update();
  // Without the rewind this update would have written 20.
  EXPECT_EQ(view["x"], 10);
  TimeOptions stay;
  stay.paused = true;
  stay.time = 2;
  Target other;
  tweener.addTween(&other, {{"x", 8}}, stay);
  tweener.update();
  EXPECT_EQ(other["x"], 0);
  tweener.play(&other, true);
  tweener.update();
  EXPECT_EQ(other["x"], 4);
}

TEST_F(TweenTest, CompleteCallbackWhenTheTweenerEmpties) {
  int calls = 0, events = 0;
  tweener.addEventListener(TK_TweenerEvent::ALL_TWEENS_FINISHED,
                           runtime::EventListener::closure([&](runtime::Event&) { ++events; }));
  // Passing false keeps the callback registered after it has fired, so the clear further down can
  // raise the count to 2.
  tweener.addCompleteCallback([&] { ++calls; }, false);
  tweener.addTimeout(2, [] {});
  // The timeout ends on the second update; the third shows that an idle tweener does not report
  // again.
  updatesUntil([] { return false; }, 3);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(events, 1);
  tweener.addTween(&view, {{"x", 1}}, TimeOptions{.time = 50});
  tweener.clear();  // clearing while tweens run empties it too
  EXPECT_EQ(calls, 2);
  tweener.clear();  // nothing listed: nothing removed
  EXPECT_EQ(calls, 2);

  TimeOptions keep;
  keep.time = 50;
  keep.priority = true;
  tweener.addTween(&view, {{"x", 1}}, keep);
  tweener.clear();
  tweener.remove(&view);
  EXPECT_FALSE(tweener.isEmpty());  // priority tweens survive both
  // Unlike clear and remove, this also drops the priority tweens.
  tweener.destroy();
  EXPECT_TRUE(tweener.isEmpty());
}

TEST_F(TweenTest, CallbacksMayChangeTheTweenerDuringTheWalk) {
  Target a, b, c;
  TimeOptions options;
  options.time = 3;
  tweener.addTween(&a, {{"x", 3}}, options);
  TimeOptions mover = options;
  mover.onUpdate = [&] {
    tweener.remove(&a);  // a record the walk has yet to reach
    tweener.remove(&b);  // the record being walked
    tweener.addTween(&c, {{"x", 9}}, TimeOptions{.time = 3});  // a new record: not reached
  };
  // Added after a, so its record is walked first and its callback can remove a before a has moved.
  tweener.addTween(&b, {{"x", 3}}, mover);
  tweener.update();
  EXPECT_EQ(a["x"], 0);
  // The value is written before onUpdate runs, so the first step of 1 stays although the callback
  // removes the tween.
  EXPECT_EQ(b["x"], 1);
  EXPECT_EQ(c["x"], 0);
  tweener.update();
  EXPECT_EQ(c["x"], 3);

  TimeOptions clearing;
  clearing.time = 2;
  clearing.onUpdate = [&] { tweener.clear(); };
  tweener.addTween(&a, {{"y", 5}}, clearing);
  // Both tweens belong to one source. The newer one clears the tweener while the older one is
  // still waiting in the same record.
  tweener.addTween(&a, {{"x", 5}}, clearing);
  tweener.update();
  EXPECT_TRUE(tweener.isEmpty());
}

TEST_F(TweenTest, OwnerSteppedTweenRunsBackAndForth) {
  TimeOptions options;
  options.time = 2;
  options.reverse = true;
  options.repeat = true;
  // The caller gets the tween and steps it with nextFrame; the tweener only keeps a record of it.
  auto tween = tweener.getTween(&view, {{"x", 10}}, options);
  EXPECT_NE(tweener.getTweenObject(&view), nullptr);
  EXPECT_FALSE(tweener.isEmpty());  // its record stays until removed
  std::vector<double> xs;
  for (int i = 0; i < 6; ++i) {
    tween->nextFrame();
    xs.push_back(view["x"]);
  }
  // Two steps out, two steps back, then out again: the turns at 10 and 0 are written once each.
  EXPECT_EQ(xs, (std::vector<double>{5, 10, 5, 0, 5, 10}));
  tween->prevFrame();
  EXPECT_EQ(view["x"], 10);  // at the turn: moving back would pass the end, nothing written
  tweener.update();
  EXPECT_EQ(tween->frame, 2);  // the tweener never steps it
  tweener.remove(&view);
  EXPECT_TRUE(tweener.isEmpty());
  tween->nextFrame();  // still the owner's to step
  // The course had turned at 10, so this step already leads back.
  EXPECT_EQ(view["x"], 5);
}

TEST_F(TweenTest, ColourAndSoundTransforms) {
  view.color = runtime::ColorTransform{};
  runtime::ColorTransform red;
  red.redOffset = 200;
  red.greenMultiplier = 0;
  TimeOptions options;
  options.time = 4;
  tweener.addTween(&view, {{"color", red}}, options, TK_Tweener::COLOR);
  tweener.update();
  // The move starts from the neutral transform: a quarter of 200 is 50, a green factor going from
  // 1 to 0 reaches 0.75, and blue, equal at both ends, stays 1.
  EXPECT_EQ(view.color->redOffset, 50);
  EXPECT_EQ(view.color->greenMultiplier, 0.75);
  EXPECT_EQ(view.color->blueMultiplier, 1);

  Target channel;
  channel.sound = runtime::SoundTransform{0.9, 0.5};
  TimeOptions fade;
  fade.time = 30;
  fade.onComplete = note("stop");
  tweener.addTween(&channel, {{"volume", 0}}, fade, TK_Tweener::SOUND);
  EXPECT_EQ(updatesUntil([&] { return !log.empty(); }), 30);
  EXPECT_EQ(channel.sound->volume, 0);
  // Only volume was named, so pan has to come through unchanged.
  EXPECT_EQ(channel.sound->pan, 0.5);

  // The channel has no colour transform and the view has no sound transform, so each call asks for
  // something its source cannot give.
  EXPECT_THROW(tweener.addTween(&channel, {{"color", red}}, options, TK_Tweener::COLOR), runtime::Error);
  EXPECT_THROW(tweener.addTween(&view, {{"volume", 0}}, options, TK_Tweener::SOUND), runtime::Error);
}

TEST_F(TweenTest, StoppingHidesOrDetachesTheSource) {
  TimeOptions options;
  options.time = 2;
  options.invisible = true;
  options.removeChild = true;
  options.showAtStart = true;
  // Hidden beforehand, so that the check after the first update can only pass if showAtStart took
  // effect.
  view.visible = false;
  tweener.addTween(&view, {{"alpha", 0}}, options);
  tweener.update();
  EXPECT_TRUE(view.visible);
  tweener.update();
  EXPECT_FALSE(view.visible);
  EXPECT_EQ(view.removedFromParent, 1);
}
