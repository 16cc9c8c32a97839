#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "FakeClip.h"
#include "runtime/Log.h"
#include "tavik/platform/display/TK_ClipController.h"
#include "tavik/platform/display/views/TK_ViewContainer.h"

using tavik::TK_ClipController;
using tavik::TK_ViewContainer;

TEST(ClipController, NearestRegisteredContainerWins) {
  auto* outer = TK_ViewContainer::create();
  auto* middle = outer->createViewContainer();
  auto* inner = middle->createViewContainer();
  auto* leaf = inner->createViewContainer();
  EXPECT_EQ(TK_ClipController::getController(leaf), nullptr);

  auto* outerCtl = new TK_ClipController(outer);
  auto* innerCtl = new TK_ClipController(inner);
  EXPECT_EQ(TK_ClipController::getController(leaf), innerCtl);
  EXPECT_EQ(TK_ClipController::getController(inner), innerCtl);
  EXPECT_EQ(TK_ClipController::getController(middle), outerCtl);
  EXPECT_EQ(TK_ClipController::getBmdController(leaf->bmdContainer.get()), innerCtl);

  // A second controller for the same container replaces the first in the registry.
  auto* replacing = new TK_ClipController(outer);
  EXPECT_EQ(TK_ClipController::getController(middle), replacing);

  // Disposing a controller takes it out of the registry.
  innerCtl->dispose();
  EXPECT_EQ(TK_ClipController::getController(leaf), replacing);
  replacing->dispose();
  EXPECT_EQ(TK_ClipController::getController(leaf), nullptr);  // the replaced one is not restored
  delete outerCtl;
  delete innerCtl;
  delete replacing;
  for (auto* v : {leaf, inner, middle, outer}) v->dispose();
}

TEST(ClipController, EntryLastsNoLongerThanItsContainer) {
  auto* box = TK_ViewContainer::create();
  auto* ctl = new TK_ClipController(box);
  std::weak_ptr<runtime::Sprite> oldBackEnd = box->bmdContainer;
  box->dispose();  // drops the back-end container
  ASSERT_TRUE(oldBackEnd.expired());
  auto* reused = TK_ViewContainer::create();  // the same view with a fresh back end
  EXPECT_EQ(reused, box);
  EXPECT_EQ(TK_ClipController::getController(reused), nullptr);
  reused->dispose();
  delete ctl;
}

TEST(ClipController, UpdateStepsEachBoundClipOnceAndHonoursStop) {
  auto* box = TK_ViewContainer::create();
  TK_ClipController ctl(box);
  FakeClip a, b;
  ctl.addClip(&a);
  ctl.addClip(&a);  // once only
  ctl.addClip(&b);
  ctl.addClip(nullptr);
  EXPECT_EQ(ctl.numClips(), 2u);
  ctl.update();
  EXPECT_EQ(a.ticks, 1);
  EXPECT_EQ(b.ticks, 1);

  ctl.stop();
  ctl.update();
  EXPECT_EQ(a.ticks, 1);
  ctl.play();
  ctl.update();
  EXPECT_EQ(a.ticks, 2);

  ctl.removeClip(&a);
  ctl.removeClip(&a);  // not there: ignored
  ctl.update();
  EXPECT_EQ(a.ticks, 2);
  EXPECT_EQ(b.ticks, 3);
  ctl.removeAll();
  ctl.update();
  EXPECT_EQ(b.ticks, 3);
  box->dispose();
}

TEST(ClipController, ChangesDuringAPass) {
  auto* box = TK_ViewContainer::create();
  TK_ClipController ctl(box);
  FakeClip first, second, third, late;
  // The first clip's action unbinds the second and binds a new one.
  first.onTick = [&] {
    ctl.removeClip(&second);
    ctl.addClip(&late);
  };
  ctl.addClip(&first);
  ctl.addClip(&second);
  ctl.addClip(&third);
  ctl.update();
  EXPECT_EQ(second.ticks, 0);  // taken out before its turn
  EXPECT_EQ(third.ticks, 1);
  EXPECT_EQ(late.ticks, 0);  // bound during the pass: next pass
  first.onTick = nullptr;
  ctl.update();
  EXPECT_EQ(late.ticks, 1);

  // A clip whose action disposes or destroys the controller: the rest are not stepped.
  for (bool destroy : {false, true}) {
    auto* doomed = new TK_ClipController(box);
    FakeClip x, y;
    x.onTick = [&] {
      if (destroy) {
        delete doomed;
        doomed = nullptr;
      } else {
        doomed->dispose();
      }
    };
    doomed->addClip(&x);
    doomed->addClip(&y);
    doomed->update();
    EXPECT_EQ(y.ticks, 0);
    EXPECT_EQ(TK_ClipController::getController(box), nullptr);
    if (doomed) {
      EXPECT_EQ(doomed->numClips(), 0u);
      delete doomed;
    }
  }
  box->dispose();
}

TEST(ClipController, LinkSurvivesItsController) {
  auto* box = TK_ViewContainer::create();
  FakeClip clip;
  TK_ClipController::Link link;
  auto* ctl = new TK_ClipController(box);
  link.bind(&clip, ctl);
  EXPECT_TRUE(ctl->hasClip(&clip));
  EXPECT_EQ(link.controller(), ctl);

  auto* other = new TK_ClipController(box);
  link.bind(&clip, other);  // moves
  EXPECT_FALSE(ctl->hasClip(&clip));
  EXPECT_TRUE(other->hasClip(&clip));

  delete other;
  EXPECT_EQ(link.controller(), nullptr);
  link.unbind(&clip);  // safe

  link.bind(&clip, ctl);
  std::vector<std::string> traces;
  auto prev = runtime::setTraceSink([&](std::string_view l) { traces.emplace_back(l); });
  ctl->dispose();
  EXPECT_FALSE(ctl->hasClip(&clip));
  ctl->dispose();  // twice: the trace only
  runtime::setTraceSink(prev);
  EXPECT_EQ(traces.size(), 1u);
  link.unbind(&clip);
  delete ctl;
  box->dispose();
}
