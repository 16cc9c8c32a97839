#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "BitmapFixtures.h"
#include "runtime/Errors.h"
#include "runtime/Log.h"
#include "runtime/Stage.h"
#include "tavik/platform/display/TK_ClipController.h"
#include "tavik/platform/display/objects/TK_BmdMovieClip.h"
#include "tavik/platform/display/views/TK_ClipView.h"
#include "tavik/platform/display/views/TK_ViewContainer.h"

using tavik::TK_ClipController;
using tavik::TK_ClipView;
using tavik::FrameAction;
using tavik::TK_ViewContainer;

namespace {

// A stage with a root view under a clip controller; tick() is one update of the controller.
class ClipPlayback : public ::testing::Test, public fixtures::ControlledStage {
 protected:
  // The frame the clip's canvas paints (the fixtures colour frame n as n).
  static int shown(TK_ClipView* v) { return fixtures::frameNumber(v->bmdClip->canvas()->frame()); }

  const runtime::ClassInfo& tenFrames = fixtures::addPicture("test.TenFrames", 10);
  const runtime::ClassInfo& threeFrames = fixtures::addPicture("test.ThreeFrames", 3);
};

TEST_F(ClipPlayback, AdvancesAtItsRateOverTheStageRate) {
  struct Case {
    double fps, stageRate;
    std::vector<int> frames;  // after ticks 1..7
  };
  const Case cases[] = {
      {60, 60, {1, 2, 3, 4, 5, 6, 7}},   // first advance on the second tick
      {30, 60, {1, 1, 2, 2, 3, 3, 4}},   // ticks 3, 5, 7
      {120, 60, {1, 2, 3, 4, 5, 6, 7}},  // never two frames in one tick
      {60, 0, {1, 2, 3, 4, 5, 6, 7}},    // a stopped stage counts as 60
      {0, 60, {1, 1, 1, 1, 1, 1, 1}},    // a rate of 0 plays at 1 frame per second
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("fps " + std::to_string(c.fps) + " on " + std::to_string(c.stageRate));
    stage->setFrameRate(c.stageRate);
    TK_ClipView* clip = root->createClipView(tenFrames, false, static_cast<int>(c.fps));
    EXPECT_EQ(clip->bmdClip->clipController(), controller);
    std::vector<int> seen;
    for (int i = 0; i < 7; ++i) {
      tick();
      seen.push_back(static_cast<int>(clip->currentFrame()));
      EXPECT_EQ(shown(clip), seen.back());
    }
    EXPECT_EQ(seen, c.frames);
    clip->dispose();
  }
  TK_ClipView* slow = root->createClipView(tenFrames, false, 0);
  EXPECT_EQ(slow->fps(), 1);
  tick(61);
  EXPECT_EQ(slow->currentFrame(), 2u);
}

TEST_F(ClipPlayback, WrapsBothWaysAndMovesByHand) {
  TK_ClipView* clip = root->createClipView(tenFrames);
  tick();  // fills the accumulator
  clip->setReverse(true);
  tick();
  EXPECT_EQ(clip->currentFrame(), 10u);
  clip->setReverse(false);
  tick();
  EXPECT_EQ(clip->currentFrame(), 1u);

  clip->gotoAndStop(0);
  EXPECT_EQ(clip->currentFrame(), 1u);
  clip->gotoAndStop(99);
  EXPECT_EQ(clip->currentFrame(), 10u);
  EXPECT_TRUE(clip->isLastFrame());
  tick(3);
  EXPECT_EQ(clip->currentFrame(), 10u);  // stopped
  clip->nextFrame();
  EXPECT_EQ(clip->currentFrame(), 10u);  // no repeat
  clip->bmdClip->repeat = true;
  clip->nextFrame();
  EXPECT_EQ(clip->currentFrame(), 1u);
  clip->prevFrame();
  EXPECT_EQ(clip->currentFrame(), 10u);
  clip->setCurrentFrame(4);
  EXPECT_EQ(shown(clip), 4);
  EXPECT_TRUE(clip->bmdClip->stopped);  // left alone
  clip->gotoAndPlay(2);
  tick();
  EXPECT_EQ(clip->currentFrame(), 3u);
}

TEST_F(ClipPlayback, FrameActionsRunBeforeTheNextFrameShows) {
  TK_ClipView* clip = root->createClipView(tenFrames);
  std::vector<int> seenByAction;
  clip->addFrameAction(3, FrameAction::closure([&] { seenByAction.push_back(shown(clip)); }));
  clip->addFrameAction(0, FrameAction::closure([&] { FAIL(); }));
  clip->addFrameAction(11, FrameAction::closure([&] { FAIL(); }));
  tick(4);  // frames 1, 2, 3, then the action of 3 runs while 3 still shows
  EXPECT_EQ(seenByAction, std::vector<int>{3});
  EXPECT_EQ(clip->currentFrame(), 4u);

  // An action that jumps: the step goes on from the new frame.
  clip->addFrameAction(4, FrameAction::closure([&] { clip->gotoAndPlay(7); }));
  tick();
  EXPECT_EQ(clip->currentFrame(), 8u);

  // stop() on the last frame holds it there; play() alone runs the same action again.
  int stops = 0;
  clip->addFrameAction(10, FrameAction::closure([&] {
    ++stops;
    clip->stop();
  }));
  tick(3);
  EXPECT_EQ(clip->currentFrame(), 10u);
  EXPECT_EQ(stops, 1);
  clip->play();
  tick();
  EXPECT_EQ(clip->currentFrame(), 10u);
  EXPECT_EQ(stops, 2);
  clip->gotoAndPlay(1);
  tick();
  EXPECT_EQ(clip->currentFrame(), 2u);  // the accumulator was still full
}

TEST_F(ClipPlayback, ActionsBelongToTheirState) {
  TK_ClipView* clip = root->createClipView(tenFrames);
  clip->addState(threeFrames, 60);
  int runs = 0;
  clip->addFrameAction(2, FrameAction::closure([&] { ++runs; }));
  clip->setCurrentState(2);
  EXPECT_EQ(clip->totalFrames(), 3u);
  EXPECT_EQ(clip->currentFrame(), 1u);
  tick(6);
  EXPECT_EQ(runs, 0);
  clip->setCurrentState(1);
  tick(2);
  EXPECT_EQ(runs, 1);

  clip->gotoAndPlay(5);
  clip->setCurrentState(1);  // the current state: restarts at frame 1
  EXPECT_EQ(clip->currentFrame(), 1u);
  clip->setCurrentState(0);
  clip->setCurrentState(3);
  EXPECT_EQ(clip->currentState(), 1u);
  EXPECT_EQ(clip->totalFrames(), 10u);

  // fps 0 while on the stage holds the clip after at most one more step; the state keeps 1.
  clip->setFps(0);
  EXPECT_EQ(clip->fps(), 0);
  tick();
  std::uint32_t held = clip->currentFrame();
  tick(5);
  EXPECT_EQ(clip->currentFrame(), held);
  clip->setCurrentState(1);
  EXPECT_EQ(clip->fps(), 1);
}

TEST_F(ClipPlayback, BindsOnlyWhenItReachesTheStage) {
  // Off the stage: no controller, no steps.
  TK_ViewContainer* loose = TK_ViewContainer::create();
  TK_ClipView* offStage = loose->createClipView(tenFrames);
  EXPECT_EQ(offStage->bmdClip->clipController(), nullptr);

  // On the stage with no controller above it: stays on its frame.
  TK_ViewContainer* free = TK_ViewContainer::create();
  stage->addChild(free->bmdContainer);
  TK_ClipView* unbound = free->createClipView(tenFrames);
  tick(3);
  EXPECT_EQ(unbound->currentFrame(), 1u);

  // A controller made afterwards picks the clip up only when it joins the stage again.
  auto* late = new TK_ClipController(free);
  late->update();
  late->update();
  EXPECT_EQ(unbound->currentFrame(), 1u);
  stage->removeChild(free->bmdContainer.get());
  EXPECT_EQ(unbound->bmdClip->clipController(), nullptr);
  stage->addChild(free->bmdContainer);
  EXPECT_EQ(unbound->bmdClip->clipController(), late);
  late->update();
  late->update();
  EXPECT_EQ(unbound->currentFrame(), 2u);

  // A nested controller takes the clips below its container.
  TK_ViewContainer* inner = root->createViewContainer();
  auto* innerCtl = new TK_ClipController(inner);
  TK_ClipView* deep = inner->createClipView(tenFrames);
  TK_ClipView* shallow = root->createClipView(tenFrames);
  EXPECT_EQ(deep->bmdClip->clipController(), innerCtl);
  EXPECT_EQ(shallow->bmdClip->clipController(), controller);

  // Removal from the stage and dispose unbind.
  inner->removeView(deep);
  EXPECT_FALSE(innerCtl->hasClip(deep->bmdClip.get()));
  shallow->dispose();
  EXPECT_FALSE(controller->hasClip(shallow->bmdClip ? shallow->bmdClip.get() : nullptr));
  EXPECT_EQ(controller->numClips(), 0u);

  for (TK_ClipController* c : {late, innerCtl}) {
    c->dispose();
    delete c;
  }
  deep->dispose();
  for (TK_ViewContainer* c : {loose, free}) {
    c->removeAll(true);
    c->dispose();
  }
}

TEST_F(ClipPlayback, AClipDisposedByItsActionIsNotSteppedAgain) {
  TK_ClipView* doomed = root->createClipView(threeFrames);
  TK_ClipView* other = root->createClipView(threeFrames);
  doomed->addFrameAction(2, FrameAction::closure([&] { doomed->dispose(); }));
  tick(3);  // frames 1, 2, then the action disposes it
  EXPECT_TRUE(doomed->disposed);
  EXPECT_EQ(doomed->bmdClip, nullptr);
  EXPECT_EQ(controller->numClips(), 1u);
  EXPECT_EQ(other->currentFrame(), 3u);
  tick();
  EXPECT_EQ(other->currentFrame(), 1u);
}

TEST(ClipView, PoolReuseAndDisposeTwice) {
  const auto& a = fixtures::addPicture("test.PoolClipA", 4);
  const auto& b = fixtures::addPicture("test.PoolClipB", 2);
  std::vector<std::string> traces;
  auto prev = runtime::setTraceSink([&](std::string_view l) { traces.emplace_back(l); });

  TK_ClipView* clip = TK_ClipView::create(a);
  clip->addState(b);
  clip->setReverse(true);
  std::size_t free = TK_ClipView::poolLength();
  clip->dispose();
  clip->dispose();
  EXPECT_EQ(TK_ClipView::poolLength(), free + 1);
  EXPECT_EQ(traces.size(), 1u);
  clip->gotoAndPlay(2);  // late calls on a disposed clip are ignored
  EXPECT_EQ(clip->currentFrame(), 0u);

  TK_ClipView* again = TK_ClipView::create(b, false, 30);
  EXPECT_EQ(again, clip);
  EXPECT_FALSE(again->disposed);
  EXPECT_EQ(again->clipClass(), &b);
  EXPECT_EQ(again->totalFrames(), 2u);
  EXPECT_EQ(again->bmdClip->totalStates(), 1u);
  EXPECT_FALSE(again->reverse());
  EXPECT_EQ(again->fps(), 30);

  // An undefined name or a class without frames takes nothing from the pool for good.
  free = TK_ClipView::poolLength();
  EXPECT_THROW(TK_ClipView::createByName("test.NoSuchClip"), runtime::Error);
  const auto& unrendered = runtime::ClassRegistry::instance().add({"test.Unrendered", "Unrendered", "", {}, true});
  EXPECT_THROW(TK_ClipView::create(unrendered), runtime::Error);
  EXPECT_EQ(TK_ClipView::poolLength(), free);
  again->dispose();
  runtime::setTraceSink(prev);
}

}  // namespace
