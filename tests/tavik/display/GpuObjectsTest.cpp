#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <memory>
#include <string>
#include <vector>

#include "runtime/BitmapData.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Errors.h"
#include "runtime/gpu/GpuStage.h"
#include "runtime/gpu/GpuTexture.h"
#include "runtime/gpu/GpuTextureAtlas.h"
#include "tavik/platform/display/TK_ClipController.h"
#include "tavik/platform/display/objects/TK_GpuContainer.h"
#include "tavik/platform/display/objects/TK_GpuMovieClip.h"
#include "tavik/platform/display/objects/TK_GpuSprite.h"
#include "tavik/platform/display/views/TK_ViewContainer.h"
#include "tavik/platform/textures/TK_GpuAssets.h"

using tavik::TK_ClipController;
using tavik::TK_GpuAssets;
using tavik::TK_GpuMovieClip;
using tavik::GpuFrames;

namespace {

// n textures of w x h; texture i has a pivot of (i, 2 i), so the frame on show can be read back.
GpuFrames frames(int n, int w = 10, int h = 8) {
  GpuFrames out;
  for (int i = 0; i < n; ++i) {
    auto t = runtime::GpuTexture::fromBitmapData(runtime::BitmapData(w, h, true, 0xFF000000u | (i * 20)));
    t->setPivot({static_cast<double>(i), 2.0 * i});
    out.push_back(t);
  }
  return out;
}

int shown(const TK_GpuMovieClip& clip) { return static_cast<int>(clip.pivotX()) + 1; }

// A GPU-layer stage with a root container under a clip controller, in GPU mode.
struct GpuControlled {
  GpuControlled() {
    tavik::TK_View::gpuMode = true;
    root = tavik::TK_ViewContainer::create();
    stage->addChild(root->gpuContainer);
    controller = new TK_ClipController(root);
  }
  ~GpuControlled() {
    controller->dispose();
    delete controller;
    root->removeAll(true);
    root->dispose();
    tavik::TK_View::gpuMode = false;
  }
  std::shared_ptr<TK_GpuMovieClip> clip(int n, double fps = 60) {
    auto c = std::make_shared<TK_GpuMovieClip>(frames(n), fps);
    root->gpuContainer->addChild(c);
    return c;
  }
  void tick(int n = 1) {
    for (int i = 0; i < n; ++i) controller->update();
  }
  std::shared_ptr<runtime::GpuStage> stage = std::make_shared<runtime::GpuStage>();
  tavik::TK_ViewContainer* root = nullptr;
  TK_ClipController* controller = nullptr;
};

}  // namespace

TEST(GpuSprite, CropsMoveCornersAndTextureCoordinatesInward) {
  auto t = runtime::GpuTexture::fromBitmapData(runtime::BitmapData(100, 50));
  tavik::TK_GpuSprite sprite(t);
  EXPECT_TRUE(sprite.smoothing());
  sprite.setCropLeft(10);
  const runtime::GpuVertexData& v = sprite.vertexData();
  EXPECT_DOUBLE_EQ(v.position(0).x, 10);
  EXPECT_DOUBLE_EQ(v.texCoords(0).x, 0.1);
  EXPECT_DOUBLE_EQ(v.position(2).x, 10);
  EXPECT_DOUBLE_EQ(v.texCoords(2).x, 0.1);
  EXPECT_DOUBLE_EQ(v.position(1).x, 100);  // untouched
  EXPECT_DOUBLE_EQ(v.texCoords(3).x, 1);
  sprite.setCropBottom(5);
  sprite.setCropRight(20);
  EXPECT_DOUBLE_EQ(v.position(3).x, 80);
  EXPECT_DOUBLE_EQ(v.position(3).y, 45);
  EXPECT_DOUBLE_EQ(v.texCoords(3).y, 0.9);
  EXPECT_DOUBLE_EQ(sprite.pivotX(), 0);  // the picture does not move
  EXPECT_EQ(sprite.cropLeft(), 10);

  tavik::TK_GpuSprite none(nullptr);  // no texture: the values are kept, nothing is drawn
  none.setCropTop(3);
  EXPECT_EQ(none.cropTop(), 3);
  EXPECT_DOUBLE_EQ(none.width(), 0);
}

TEST(GpuMovieClip, AdvancesAtFpsOverSixtyFromItsSecondUpdate) {
  struct Case {
    double fps;
    std::vector<int> frameAfterEachTick;
  };
  for (const Case& c : {Case{60, {1, 2, 3, 4}}, Case{30, {1, 1, 2, 2, 3}}, Case{120, {1, 2, 3, 4}}}) {
    GpuControlled s;
    auto clip = s.clip(8, c.fps);
    EXPECT_EQ(clip->clipController(), s.controller);
    EXPECT_DOUBLE_EQ(clip->frameDuration(), c.fps / 60);
    std::vector<int> seen;
    for (std::size_t i = 0; i < c.frameAfterEachTick.size(); ++i) {
      s.tick();
      seen.push_back(static_cast<int>(clip->currentFrame()));
    }
    EXPECT_EQ(seen, c.frameAfterEachTick) << c.fps;
    EXPECT_EQ(shown(*clip), static_cast<int>(clip->currentFrame()));
  }
}

TEST(GpuMovieClip, FrameActionsStopDisposeAndRunOnTheFrameTheyLeave) {
  GpuControlled s;
  {
    // One texture: every advance shows frame 1 again and runs its action.
    auto one = s.clip(1);
    int runs = 0;
    one->addFrameAction(1, tavik::FrameAction::closure([&] { ++runs; }));
    s.tick(4);
    EXPECT_EQ(runs, 3);
    EXPECT_EQ(one->currentFrame(), 1u);
    one->removeFromParent(true);
  }
  {
    // An action that stops the clip keeps it on that frame with its credit unspent.
    auto clip = s.clip(4);
    TK_GpuMovieClip* raw = clip.get();
    int runs = 0;
    clip->addFrameAction(2, tavik::FrameAction::closure([&] {
      ++runs;
      raw->stop();
    }));
    s.tick(3);
    EXPECT_EQ(clip->currentFrame(), 2u);
    EXPECT_EQ(runs, 1);
    clip->play();
    s.tick();
    EXPECT_EQ(runs, 2);  // the same action again before moving on
    EXPECT_EQ(clip->currentFrame(), 2u);
    clip->gotoAndPlay(3);  // runs no action
    EXPECT_EQ(runs, 2);
    s.tick();
    EXPECT_EQ(clip->currentFrame(), 4u);
    clip->removeFromParent(true);
  }
  {
    // An action that disposes the clip ends the step: nothing else is shown.
    auto clip = s.clip(4);
    TK_GpuMovieClip* raw = clip.get();
    clip->addFrameAction(2, tavik::FrameAction::closure([raw] { raw->removeFromParent(true); }));
    clip.reset();  // the stage held the last reference
    s.tick(3);
    EXPECT_EQ(s.controller->numClips(), 0u);
  }
}

TEST(GpuMovieClip, FrameAndStateSelection) {
  GpuControlled s;
  auto clip = s.clip(5);
  clip->setReverse(true);
  s.tick(2);
  EXPECT_EQ(clip->currentFrame(), 5u);  // backwards from 1: the last frame
  clip->gotoAndStop(0);
  EXPECT_EQ(clip->currentFrame(), 1u);
  EXPECT_TRUE(clip->stopped);
  clip->gotoAndPlay(99);
  EXPECT_EQ(clip->currentFrame(), 5u);
  EXPECT_FALSE(clip->stopped);
  clip->nextFrame();  // on the last frame without repeat: nothing
  EXPECT_EQ(clip->currentFrame(), 5u);
  clip->setCurrentFrame(1);
  clip->repeat = true;
  clip->prevFrame();
  EXPECT_EQ(clip->currentFrame(), 5u);
  EXPECT_TRUE(clip->onLastFrame());

  tavik::TK_GpuClipState* second = clip->addState(frames(3, 20, 20), 30);
  EXPECT_EQ(clip->currentState(), 1u);  // later states wait until chosen
  EXPECT_EQ(clip->totalStates(), 2u);
  clip->setCurrentState(0);
  clip->setCurrentState(3);
  EXPECT_EQ(clip->currentState(), 1u);
  clip->setCurrentState(2);
  EXPECT_EQ(clip->currentFrame(), 1u);
  EXPECT_EQ(clip->totalFrames(), 3u);
  EXPECT_DOUBLE_EQ(clip->fps(), 30);
  EXPECT_DOUBLE_EQ(clip->width(), 20);  // the quad follows the frame's texture
  EXPECT_EQ(&clip->textures(), &second->textures);
  clip->setFps(0);  // the state keeps 1, the clip holds still
  EXPECT_DOUBLE_EQ(second->fps(), 1);
  EXPECT_DOUBLE_EQ(clip->frameDuration(), 0);
  clip->addFrameAction(4, tavik::FrameAction::closure([] {}));  // beyond the state: ignored
  EXPECT_FALSE(second->actions[2]);

  clip->addState({}, 60);  // an empty state shows nothing when chosen
  clip->setCurrentState(3);
  EXPECT_EQ(clip->texture(), nullptr);
  s.tick(3);
  EXPECT_EQ(clip->currentFrame(), 1u);

  EXPECT_THROW(TK_GpuMovieClip({}, 60), runtime::ArgumentError);
  try {
    TK_GpuMovieClip empty({});
  } catch (const runtime::ArgumentError& e) {
    EXPECT_STREQ(e.what(), "Empty texture array");
  }
  clip->removeFromParent(true);
}

TEST(GpuMovieClip, BindsToTheNearestControllerUpItsGpuParents) {
  GpuControlled s;
  tavik::TK_ViewContainer* inner = s.root->createViewContainer();
  TK_ClipController nearer(inner);
  auto clip = std::make_shared<TK_GpuMovieClip>(frames(3));
  inner->gpuContainer->addChild(clip);
  EXPECT_EQ(clip->clipController(), &nearer);
  EXPECT_EQ(TK_ClipController::getController(inner), &nearer);
  EXPECT_EQ(TK_ClipController::getController(s.root), s.controller);
  clip->removeFromParent();  // off the stage: unbound
  EXPECT_EQ(clip->clipController(), nullptr);
  EXPECT_EQ(nearer.numClips(), 0u);
  s.root->gpuContainer->addChild(clip);
  EXPECT_EQ(clip->clipController(), s.controller);
  clip->dispose();
  EXPECT_FALSE(s.controller->hasClip(clip.get()));
  nearer.dispose();
}

TEST(GpuAssets, LookupsByNameClassAndPrefix) {
  auto bitmap = [](int w) { return std::make_shared<runtime::BitmapData>(w, 4); };
  TK_GpuAssets::createTexture("gpuAB", bitmap(2));
  TK_GpuAssets::createTexture("gpuA", bitmap(3));
  TK_GpuAssets::createTexture("gpuaz", bitmap(4));
  TK_GpuAssets::createTexture("gpuAa", bitmap(5));
  auto texture = bitmap(6);
  TK_GpuAssets::createTexture("gpuScaled", texture, 2);
  EXPECT_TRUE(texture->disposed());  // released
  EXPECT_DOUBLE_EQ(TK_GpuAssets::getTextureByName("gpuScaled")->width(), 3);
  EXPECT_EQ(TK_GpuAssets::getTextureByName("gpuNone"), nullptr);

  // A prefix that is a whole name and the start of others gives all of them, ordered without
  // regard to case (names equal but for case keep a fixed order).
  std::vector<double> widths;
  for (const auto& t : TK_GpuAssets::getTexturesByName("", "gpuA")) widths.push_back(t->width());
  EXPECT_EQ(widths, (std::vector<double>{3, 5, 2}));
  EXPECT_EQ(TK_GpuAssets::getTexturesByName("no such atlas", "gpua").size(), 1u);  // case-sensitive prefix
  EXPECT_TRUE(TK_GpuAssets::getTexturesByName("", "gpuNothing").empty());

  // Classes by short name: two packages, one entry.
  auto& registry = runtime::ClassRegistry::instance();
  const auto& one = registry.add({"one.pkg.gpuA", "gpuA", "", {}, false});
  const auto& two = registry.add({"two.pkg.gpuA", "gpuA", "", {}, false});
  EXPECT_EQ(TK_GpuAssets::getTextureByClass(one), TK_GpuAssets::getTextureByClass(two));
  EXPECT_EQ(TK_GpuAssets::getTexturesByClass("", one).size(), 3u);

  // A second atlas under a used name replaces it and, globally, every texture it lists.
  pugi::xml_document first, second;
  first.load_string(R"(<TextureAtlas><SubTexture name="gpuX" x="0" y="0" width="2" height="2"/>
                       <SubTexture name="gpuY" x="2" y="0" width="2" height="2"/></TextureAtlas>)");
  second.load_string(R"(<TextureAtlas><SubTexture name="gpuX" x="0" y="0" width="4" height="4"/></TextureAtlas>)");
  auto a1 = TK_GpuAssets::createAtlas("gpuAtlas", bitmap(8), first.document_element());
  auto y = TK_GpuAssets::getTextureByName("gpuY");
  auto a2 = TK_GpuAssets::createAtlas("gpuAtlas", bitmap(8), second.document_element());
  EXPECT_EQ(TK_GpuAssets::getTextureAtlas("gpuAtlas"), a2);
  EXPECT_DOUBLE_EQ(TK_GpuAssets::getTextureByName("gpuX")->width(), 4);
  EXPECT_EQ(TK_GpuAssets::getTextureByName("gpuY"), y);
  EXPECT_EQ(TK_GpuAssets::getTexturesByName("gpuAtlas", "gpu").size(), 1u);
  EXPECT_EQ(a2->texture()->name(), "gpuAtlas");

  pugi::xml_document broken;
  broken.load_string(R"(<TextureAtlas><SubTexture name="gpuZ" x="0" y="0" width="99" height="2"/></TextureAtlas>)");
  EXPECT_THROW(TK_GpuAssets::createAtlas("gpuBroken", bitmap(8), broken.document_element()), runtime::Error);
  EXPECT_EQ(TK_GpuAssets::getTextureAtlas("gpuBroken"), nullptr);
  EXPECT_EQ(TK_GpuAssets::getTextureByName("gpuZ"), nullptr);
}
