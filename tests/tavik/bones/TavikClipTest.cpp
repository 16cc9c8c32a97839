#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/Errors.h"
#include "tavik/OwnedViews.h"
#include "tavik/platform/animation/TK_AnimationFactory.h"
#include "tavik/platform/display/views/TK_TavikClip.h"

using tavik::TK_AnimationFactory;
using tavik::BonePose;
using tavik::FrameAction;
using tavik::TK_TavikClip;
using tavik::TK_View;
using tavik::TK_ViewContainer;

namespace {

// Bone A moves in x, bone B in y. State 1 "walk": A at x 0, 10, 20, 30; state 2 "jump": A at
// 100, 200; state 3 "dead": A at -80.
const char* kDocument = R"(<animation>
  <state name="walk" l="4">
    <A type="Sprite"><key l="3" x="0"/><key l="1" x="30"/></A>
    <B type="Sprite"><key l="4" y="5"/></B>
  </state>
  <state name="jump" l="2">
    <A type="Sprite"><key l="1" x="100"/><key l="1" x="200"/></A>
    <B type="Sprite"><key l="2" y="50"/></B>
  </state>
  <state name="dead" l="1">
    <A type="Sprite"><key x="-80" r="90" sx="2" sy="0.5"/></A>
    <B type="Sprite"><key y="-5"/></B>
  </state>
</animation>)";

// Bones as plain containers, so the clip's playback runs without any artwork.
class PlainBones : public TK_TavikClip {
 protected:
  TK_View* createBoneView(const std::string&, const std::string&, const BonePose& data) override {
    TK_ViewContainer* view = TK_ViewContainer::create();
    view->setX(data.x);
    view->setY(data.y);
    addViewAt(view, 0);
    return view;
  }
};

class TavikClipTest : public ::testing::Test {
 protected:
  void SetUp() override { TK_AnimationFactory::parseFromXML("clipTest", std::string_view(kDocument)); }

  PlainBones* make() {
    auto* clip = views.make<PlainBones>();
    clip->build("clipTest");
    return clip;
  }
  // Bone A is drawn on top: it is the last child.
  static TK_View* a(TK_TavikClip* c) { return c->getViewAt(1); }
  static TK_View* b(TK_TavikClip* c) { return c->getViewAt(0); }
  // The x of bone A after each of `n` ticks.
  static std::vector<double> run(TK_TavikClip* c, int n) {
    std::vector<double> out;
    for (int i = 0; i < n; ++i) {
      c->onEnterFrame();
      out.push_back(a(c)->x());
    }
    return out;
  }
  static FrameAction action(std::function<void()> f) {
    functions_.push_back(std::make_shared<std::function<void()>>(std::move(f)));
    auto* fn = functions_.back().get();
    return FrameAction::closure([fn] { (*fn)(); });
  }
  static inline std::vector<std::shared_ptr<std::function<void()>>> functions_;
  fixtures::OwnedViews views;
};

}  // namespace

TEST_F(TavikClipTest, ShowsFrameOneAndThenActionPoseAdvanceEachTick) {
  PlainBones* clip = make();
  EXPECT_EQ(clip->currentState(), 1u);
  EXPECT_EQ(clip->currentFrame(), 1u);
  EXPECT_EQ(clip->totalFrames(), 4u);
  EXPECT_EQ(clip->totalStates(), 3u);
  EXPECT_EQ(b(clip)->y(), 5);
  // Each tick shows the current frame and moves on; playback wraps whatever `loop` says.
  EXPECT_EQ(run(clip, 6), (std::vector<double>{0, 10, 20, 30, 0, 10}));
  EXPECT_EQ(clip->currentFrame(), 3u);
  clip->setReverse(true);
  EXPECT_EQ(run(clip, 4), (std::vector<double>{20, 10, 0, 30}));

  // Stopped, nothing moves; fps is accepted and reads 0.
  clip->stop();
  EXPECT_EQ(run(clip, 2), (std::vector<double>{30, 30}));
  clip->setFps(24);
  EXPECT_EQ(clip->fps(), 0);
  clip->dispose();
}

TEST_F(TavikClipTest, AStateChangeCrossFadesOverChangeStateTimeTicks) {
  PlainBones* clip = make();
  run(clip, 2);  // frames 1 and 2 shown; frame 3 (x 20) comes next
  int frameOneActions = 0;
  clip->addStateFrameAction(1, action([&] { ++frameOneActions; }), 2);
  clip->setCurrentState(1);  // the current state again: nothing happens
  clip->setCurrentState(2);
  EXPECT_EQ(clip->currentFrame(), 1u);
  EXPECT_EQ(clip->totalFrames(), 2u);
  EXPECT_EQ(a(clip)->x(), 10);  // nothing shown at once
  // Eight ticks blend from the old state's frame 3 towards the new frame 1 by 1/8 .. 8/8.
  EXPECT_EQ(run(clip, 8), (std::vector<double>{30, 40, 50, 60, 70, 80, 90, 100}));
  EXPECT_DOUBLE_EQ(b(clip)->y(), 50);
  EXPECT_EQ(frameOneActions, 0);
  // The ninth runs frame 1's action, shows frame 1 and moves to frame 2.
  EXPECT_EQ(run(clip, 1), (std::vector<double>{100}));
  EXPECT_EQ(frameOneActions, 1);
  EXPECT_EQ(clip->currentFrame(), 2u);

  // A change during a cross-fade starts from the poses of the state being blended to.
  clip->changeStateTime = 4;
  clip->setCurrentState(1);  // from jump frame 2 (x 200) towards walk frame 1 (x 0)
  run(clip, 1);
  clip->setCurrentState(2);  // from walk frame 1 (x 0), not from where the bones are (150)
  EXPECT_EQ(run(clip, 4), (std::vector<double>{25, 50, 75, 100}));

  // A stopped clip's cross-fade waits; a time of 0 counts as 1.
  clip->changeStateTime = 0;
  clip->setCurrentState(3);
  clip->stop();
  EXPECT_EQ(run(clip, 1), (std::vector<double>{100}));
  clip->play();
  EXPECT_EQ(run(clip, 2), (std::vector<double>{-80, -80}));
  EXPECT_DOUBLE_EQ(a(clip)->rotation(), 90);
  EXPECT_DOUBLE_EQ(a(clip)->scaleX(), 2);
  EXPECT_DOUBLE_EQ(a(clip)->scaleY(), 0.5);
  clip->dispose();
}

TEST_F(TavikClipTest, FastChangeStateShowsTheNewStateAtOnce) {
  PlainBones* clip = make();
  run(clip, 3);
  int actions = 0;
  clip->addStateFrameAction(1, action([&] { ++actions; }), 2);
  clip->fastChangeState(2);
  EXPECT_EQ(a(clip)->x(), 100);
  EXPECT_EQ(actions, 1);
  // The next tick runs frame 1 again before moving to frame 2.
  EXPECT_EQ(run(clip, 2), (std::vector<double>{100, 200}));
  EXPECT_EQ(actions, 2);
  // Out of range or current: it still shows the current frame again, running its action.
  clip->gotoAndStop(1);
  EXPECT_EQ(actions, 3);
  clip->fastChangeState(9);
  EXPECT_EQ(actions, 4);
  // It ends a running cross-fade.
  clip->setCurrentState(1);
  clip->fastChangeState(1);
  EXPECT_EQ(a(clip)->x(), 0);
  EXPECT_EQ(run(clip, 1), (std::vector<double>{0}));
  EXPECT_EQ(clip->currentFrame(), 2u);
  clip->dispose();
}

TEST_F(TavikClipTest, FrameActionsThatStopChangeStateOrDisposeTheClip) {
  PlainBones* clip = make();
  // The spring: an action on the last frame stops the clip before that frame's pose shows.
  bool lastInside = false;
  clip->addFrameAction(4, action([&] {
    lastInside = clip->isLastFrame();
    clip->stop();
  }));
  EXPECT_EQ(run(clip, 5), (std::vector<double>{0, 10, 20, 20, 20}));
  EXPECT_TRUE(lastInside);
  EXPECT_TRUE(clip->isLastFrame());
  clip->gotoAndPlay(2);
  EXPECT_EQ(run(clip, 2), (std::vector<double>{10, 20}));

  // An action that changes state shows the new state's frame 1 in the same tick and moves on to
  // frame 2; the new frame-1 action does not run; the blend goes from the old frame's pose.
  int jumpStarts = 0;
  clip->addFrameAction(4, action([&] { clip->setCurrentState(2); }));
  clip->addStateFrameAction(1, action([&] { ++jumpStarts; }), 2);
  clip->changeStateTime = 2;
  EXPECT_EQ(run(clip, 1), (std::vector<double>{100}));
  EXPECT_EQ(clip->currentFrame(), 2u);
  EXPECT_EQ(jumpStarts, 0);
  EXPECT_EQ(run(clip, 2), (std::vector<double>{115, 200}));  // from walk frame 4 (x 30) to 200

  // The dead spider: a one-frame state whose action disposes the clip.
  run(clip, 1);
  clip->changeStateTime = 3;
  clip->setCurrentState(3);
  TK_View* boneA = a(clip);
  clip->addFrameAction(1, action([&] { clip->dispose(); }));
  run(clip, 3);
  EXPECT_EQ(boneA->x(), -80);
  clip->onEnterFrame();
  EXPECT_TRUE(clip->disposed);
  EXPECT_TRUE(boneA->disposed);
  EXPECT_EQ(clip->currentFrame(), 0u);
  clip->onEnterFrame();  // a disposed clip does nothing
}

TEST_F(TavikClipTest, FrameSettersClampAndWrapOnlyWithRepeat) {
  PlainBones* clip = make();
  PlainBones* other = make();
  int calls = 0;
  clip->addFrameAction(1, action([&] {
    ++calls;
    clip->play();  // a play inside gotoAndStop's action does not last
  }));
  clip->addFrameAction(0, action([&] { calls += 100; }));
  clip->addFrameAction(5, action([&] { calls += 100; }));
  clip->addStateFrameAction(1, action([&] { calls += 100; }), 4);
  clip->gotoAndStop(0);
  EXPECT_EQ(a(clip)->x(), 0);
  EXPECT_TRUE(clip->stopped);
  EXPECT_EQ(calls, 1);
  clip->gotoAndStop(99);
  EXPECT_EQ(clip->currentFrame(), 4u);
  EXPECT_EQ(a(clip)->x(), 30);

  clip->nextFrame();  // on the last frame without repeat: nothing
  EXPECT_EQ(clip->currentFrame(), 4u);
  clip->repeat = true;
  clip->setReverse(true);  // the setters do not look at reverse
  clip->nextFrame();
  EXPECT_EQ(clip->currentFrame(), 1u);
  EXPECT_EQ(calls, 2);
  clip->prevFrame();
  EXPECT_EQ(clip->currentFrame(), 4u);
  clip->prevFrame();
  EXPECT_EQ(a(clip)->x(), 20);
  clip->setCurrentFrame(2);
  EXPECT_EQ(a(clip)->x(), 10);
  EXPECT_FALSE(clip->stopped);  // frame 1's play, reached by nextFrame, lasts

  // Two clips of one animation keep their own actions.
  other->gotoAndStop(1);
  EXPECT_EQ(calls, 2);
  clip->dispose();
  other->dispose();
}

TEST_F(TavikClipTest, MisusesAreClearErrorsOrIgnored) {
  try {
    TK_TavikClip::create("never read");
    FAIL();
  } catch (const runtime::Error& e) {
    EXPECT_NE(std::string(e.what()).find("\"never read\""), std::string::npos) << e.what();
  }
  PlainBones* built = make();
  EXPECT_THROW(built->build("clipTest"), runtime::Error);
  EXPECT_EQ(built->numChildren(), 2u);
  built->dispose();

  auto* empty = views.make<TK_TavikClip>();
  EXPECT_EQ(empty->currentState(), 0u);
  empty->onEnterFrame();
  empty->gotoAndPlay(3);
  empty->nextFrame();
  EXPECT_EQ(empty->currentFrame(), 0u);
  empty->dispose();
}
