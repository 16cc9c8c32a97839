/*
 * Builds bone clips from a parsed animation and checks their child views, their binding to a clip
 * controller and their return to a pool. The fixture files the pictures and the document, a test
 * creates clips by the animation's name, and controller->update() then moves the bound clips on by
 * one tick. Binding follows the stage: a clip is stepped only while it hangs below a controller
 * there. The pool is static and outlives each test, so pool checks compare with a length read
 * shortly before.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "runtime/Errors.h"
#include "runtime/Log.h"
#include "runtime/Stage.h"
#include "tavik/display/BitmapFixtures.h"
#include "tavik/platform/animation/TK_AnimationFactory.h"
#include "tavik/platform/display/TK_ClipController.h"
#include "tavik/platform/display/objects/TK_BmdMovieClip.h"
#include "tavik/platform/display/views/TK_AlignContainer.h"
#include "tavik/platform/display/views/TK_ClipView.h"
#include "tavik/platform/display/views/TK_SpriteView.h"
#include "tavik/platform/display/views/TK_TavikClip.h"

using tavik::TK_AnimationFactory;
using tavik::TK_ClipController;
using tavik::TK_ClipView;
using tavik::FrameAction;
using tavik::TK_SpriteView;
using tavik::TK_TavikClip;
using tavik::TK_View;
using tavik::TK_ViewContainer;

namespace {

// Bone clips over pictures filed in the asset store, on a stage under a clip controller.
class BoneViews : public ::testing::Test, public fixtures::ControlledStage {
 protected:
  // Runs before each test and files the document again under the same name. It has four bones over
  // three classes, because test.BoneLeg appears twice; their x values of 3 and 4 tell the two legs
  // apart.
  void SetUp() override {
    TK_AnimationFactory::parseFromXML("boneViews", std::string_view(R"(<animation>
      <state name="idle" l="3">
        <test.BoneEye type="MovieClip"><key x="1"/></test.BoneEye>
        <test.BoneBody type="Sprite"><key l="1" x="2" r="45"/><key l="2" x="4" r="45"/></test.BoneBody>
        <test.BoneLeg type="Sprite"><key x="3"/></test.BoneLeg>
        <test.BoneLeg type="Sprite"><key x="4" sx="0.5"/></test.BoneLeg>
      </state>
    </animation>)"));
  }

  // Member initialisers run before SetUp, so the pictures are filed before any clip is built from
  // them. The references are kept so that tests can compare classes by address.
  const runtime::ClassInfo& eye = fixtures::addPicture("test.BoneEye", 3);
  const runtime::ClassInfo& body = fixtures::addPicture("test.BoneBody");
  const runtime::ClassInfo& leg = fixtures::addPicture("test.BoneLeg");
};

}  // namespace

TEST_F(BoneViews, BonesAreSpriteAndClipViewsWithTheFirstOnTop) {
  TK_TavikClip* clip = root->createTavikClip("boneViews", true, 30, 40);
  EXPECT_EQ(clip->parent(), root);
  EXPECT_EQ(clip->x(), 30);
  // Child order is the reverse of bone order: bone 0, the eye, is child 3, the body is child 2,
  // and the legs are children 1 and 0.
  ASSERT_EQ(clip->numChildren(), 4u);
  auto* top = dynamic_cast<TK_ClipView*>(clip->getViewAt(3));
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->clipClass(), &eye);
  EXPECT_EQ(top->fps(), 60);
  auto* bodyView = dynamic_cast<TK_SpriteView*>(clip->getViewAt(2));
  ASSERT_NE(bodyView, nullptr);
  EXPECT_TRUE(bodyView->smoothing());
  EXPECT_DOUBLE_EQ(bodyView->rotation(), 45);

  // A class shared by two bones gives the one listed last (the lowest child).
  EXPECT_EQ(clip->getChildByClass(leg), clip->getViewAt(0));
  // An x of 4 belongs to the second leg in the document; the first one has 3.
  EXPECT_EQ(clip->getChildByClass(leg)->x(), 4);
  EXPECT_EQ(clip->getChildByClass(eye), top);
  // The picture exists but no bone uses it, so the lookup gives null and does not fail.
  EXPECT_EQ(clip->getChildByClass(fixtures::addPicture("test.NoBone")), nullptr);

  // Bound to the controller on the stage: each update is one tick.
  EXPECT_TRUE(controller->hasClip(clip));
  EXPECT_TRUE(controller->hasClip(top->bmdClip.get()));  // the clip bone plays its own frames
  controller->update();
  controller->update();
  EXPECT_EQ(bodyView->x(), 4);
  EXPECT_EQ(clip->currentFrame(), 3u);
  controller->stop();
  controller->update();
  EXPECT_EQ(clip->currentFrame(), 3u);
  controller->play();

  // Off the stage it freezes; back on it binds again.
  clip->removeFromParent();
  EXPECT_FALSE(controller->hasClip(clip));
  controller->update();
  EXPECT_EQ(clip->currentFrame(), 3u);
  root->addView(clip);
  controller->update();
  // Frame 3 is the last of the state's three, so the first tick after binding again wraps round to
  // frame 1.
  EXPECT_EQ(clip->currentFrame(), 1u);
  clip->dispose();
}

TEST_F(BoneViews, TheNearestControllerAboveTakesTheClip) {
  TK_ViewContainer* inner = root->createViewContainer();
  // This controller sits on a container below the fixture's one, so a clip inside `inner` has two
  // controllers above it and must be bound to just the nearer.
  auto* innerController = new TK_ClipController(inner);
  TK_TavikClip* outerClip = root->createTavikClip("boneViews");
  TK_TavikClip* innerClip = inner->createTavikClip("boneViews");
  EXPECT_TRUE(controller->hasClip(outerClip));
  EXPECT_FALSE(controller->hasClip(innerClip));
  EXPECT_TRUE(innerController->hasClip(innerClip));

  // A clip whose action disposes it is not stepped again.
  int steps = 0;
  // The action runs from within the controller's update, so the clip leaves the controller while
  // that update is still under way.
  innerClip->addFrameAction(1, FrameAction::closure([&] {
    ++steps;
    innerClip->dispose();
  }));
  innerController->update();
  innerController->update();
  EXPECT_EQ(steps, 1);
  EXPECT_FALSE(innerController->hasClip(innerClip));
  innerController->dispose();
  delete innerController;
}

TEST_F(BoneViews, DisposedClipsAreReusedFromThePool) {
  std::vector<std::string> traces;
  auto old = runtime::setTraceSink([&](std::string_view line) { traces.emplace_back(line); });
  TK_TavikClip* clip = root->createTavikClip("boneViews");
  TK_View* bone = clip->getViewAt(0);
  // These changes give the reuse checks something to detect: a clip taken from the pool must be
  // back at frame 1, a changeStateTime of 8 and not stopped.
  clip->changeStateTime = 12;
  clip->gotoAndStop(2);
  std::size_t pooled = TK_TavikClip::poolLength();
  clip->dispose();
  EXPECT_TRUE(bone->disposed);
  EXPECT_EQ(clip->parent(), nullptr);
  EXPECT_FALSE(controller->hasClip(clip));
  EXPECT_EQ(TK_TavikClip::poolLength(), pooled + 1);
  // A second return to the pool would let two later callers receive the same clip, so the length
  // must not grow again.
  clip->dispose();  // only the trace
  EXPECT_EQ(TK_TavikClip::poolLength(), pooled + 1);
  runtime::setTraceSink(old);
  ASSERT_EQ(traces.size(), 1u);
  EXPECT_EQ(traces[0], "try to dispose disposed object: [object TK_TavikClip]");

  TK_TavikClip* again = TK_TavikClip::create("boneViews");
  // The same object comes back, so a pointer kept after dispose may later refer to a clip in
  // somebody else's use.
  EXPECT_EQ(again, clip);
  EXPECT_FALSE(again->disposed);
  EXPECT_EQ(again->numChildren(), 4u);
  EXPECT_EQ(again->currentFrame(), 1u);
  EXPECT_EQ(again->changeStateTime, 8u);
  EXPECT_FALSE(again->stopped);

  // Without pooling a disposed clip stays out of the pool.
  TK_TavikClip::enablePooling = false;
  again->dispose();
  TK_TavikClip::enablePooling = true;
  // The count went up by one on the first dispose and down by one on create; this dispose adds
  // nothing, which leaves the starting length.
  EXPECT_EQ(TK_TavikClip::poolLength(), pooled);
}

TEST_F(BoneViews, AMissingBoneClassFailsInTheAssetStore) {
  // Parsing accepts a class name that nothing has filed; the failure comes only when a clip is
  // built.
  TK_AnimationFactory::parseFromXML(
      "boneViewsMissing",
      std::string_view(R"(<animation><state name="s" l="1"><test.NotDrawn type="Sprite"><key/></test.NotDrawn></state></animation>)"));
  std::size_t pooled = TK_TavikClip::poolLength();
  try {
    root->createTavikClip("boneViewsMissing");
    FAIL();
  } catch (const runtime::Error& e) {
    EXPECT_EQ(std::string(e.what()), "Невозможно найти класс с именем test.NotDrawn");
  }
  EXPECT_EQ(root->numChildren(), 0u);
  // With an empty pool a new clip is made and returned, so 0 becomes 1. With 3 pooled, one is
  // taken and put back, so the length stays 3.
  EXPECT_EQ(TK_TavikClip::poolLength(), std::max<std::size_t>(pooled, 1));  // the half-built clip went back
}

TEST_F(BoneViews, AnAlignContainerRealignsAroundANewBoneClip) {
  auto owner = tavik::TK_AlignContainer::create("left", "top");
  tavik::TK_AlignContainer* align = owner.get();
  root->addView(align);
  TK_TavikClip* clip = align->createTavikClip("boneViews", true, 50, 60);
  EXPECT_TRUE(align->contains(clip));
  // Measured in the align container's own space, the bounds include the shift of its inner
  // container. That shift cancels the clip's position of (50, 60), so the top left corner lands on
  // the origin.
  runtime::Rectangle b = clip->getBounds(align);
  EXPECT_NEAR(b.left(), 0, 1e-9);
  EXPECT_NEAR(b.top(), 0, 1e-9);
  EXPECT_TRUE(controller->hasClip(clip));
  align->removeFromParent();
  align->removeAll(true);
  align->dispose();
}
