/*
 * Checks views backed by GPU objects, with the bitmap back end as the reference for how a scene
 * should look. Both back ends draw the same fixture pictures, rasterised once per process into
 * shared texture stores, so a test that looks those pictures up first makes sure of that step. The
 * mode is a global flag that must be on while GPU views are made, so each test does its GPU work
 * inside a wrapper that switches it on and off again. Besides the picture comparison, the tests
 * cover units, child order, clip playback, choice of frames by texture name, touches, colour
 * filters and controller start-up.
 */
#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/AssetPaths.h"
#include "runtime/BitmapData.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Errors.h"
#include "runtime/PixelOps.h"
#include "runtime/Stage.h"
#include "runtime/VectorClip.h"
#include "runtime/gpu/GpuColorMatrixFilter.h"
#include "runtime/gpu/GpuStage.h"
#include "runtime/gpu/GpuTouchEvent.h"
#include "tavik/platform/core/TK_Game.h"
#include "tavik/platform/core/TK_GameController.h"
#include "tavik/platform/display/TK_ClipController.h"
#include "tavik/platform/display/objects/TK_GpuContainer.h"
#include "tavik/platform/display/objects/TK_GpuMovieClip.h"
#include "tavik/platform/display/objects/TK_GpuSprite.h"
#include "tavik/platform/display/views/TK_ClipView.h"
#include "tavik/platform/display/views/TK_SpriteView.h"
#include "tavik/platform/display/views/TK_TavikClip.h"
#include "tavik/platform/display/views/TK_ViewColorMatrix.h"
#include "tavik/platform/display/views/TK_ViewContainer.h"
#include "tavik/platform/render/TK_AssetLoader.h"
#include "tavik/platform/textures/TK_BmdAssets.h"
#include "tavik/platform/textures/TK_DynamicAtlas.h"
#include "tavik/platform/textures/TK_GpuAssets.h"

using tavik::TK_BmdAssets;
using tavik::TK_ClipView;
using tavik::TK_SpriteView;
using tavik::TK_View;
using tavik::TK_ViewContainer;

namespace {

// One size serves both stages, because the pictures are compared index by index and the probes are
// given in these coordinates.
constexpr int kW = 340, kH = 300;

// The two fixture pictures, rasterised for both back ends once: into the bitmap store and into
// a runtime atlas uploaded to the GPU tables.
void rasteriseFixtures() {
  // The texture stores outlive a single test, so the work is done by whichever test asks first.
  // The flag is set before the work, so a run that throws is not tried again.
  static bool done = false;
  if (done) return;
  done = true;
  // The root and the class resolver must be in place before the definitions are looked up and
  // rendered. The root is cleared at the end so that later tests do not inherit it.
  runtime::AssetPaths::setRootForTests(RQ_FIXTURES_DIR);
  runtime::VectorClip::installClassResolver();
  const runtime::ClassInfo& quarters = TK_BmdAssets::getDefinition("GpuQuarters");
  const runtime::ClassInfo& flip = TK_BmdAssets::getDefinition("GpuFlip");
  {
    // The loader has its own scope, so it is gone before the atlas renders the same two classes.
    tavik::TK_AssetLoader loader;
    loader.renderFromClass(quarters, true);
    loader.renderFromClass(flip, true);
    loader.load(false);
  }
  tavik::TK_DynamicAtlas atlas("gpuViews", "ld");
  atlas.loadFromArray({&quarters, &flip});
  atlas.startRendering(true);
  tavik::TK_GpuAssets::createDynamicAtlas(atlas);
  runtime::AssetPaths::setRootForTests({});
}

// The same matrix through both back ends.
std::shared_ptr<tavik::TK_ViewColorMatrix> sharedMatrix() {
  // Four rows of five: the weights of red, green, blue and alpha, then an offset. Opaque pure
  // green (0, 255, 0) gets red 0.7 * 255 + 20 = 198.5, green 0.3 * 255 - 10 = 66.5 and blue 0.1 *
  // 255 + 40 = 65.5. Both filters are built from this one array, so a difference in the pictures
  // cannot come from the numbers.
  const std::array<double, 20> m{0.2, 0.7, 0.1, 0, 20, 0.5, 0.3, 0.2, 0, -10, 0.1, 0.1, 0.8, 0, 40, 0, 0, 0, 0.9, 0};
  auto record = std::make_shared<tavik::TK_ViewColorMatrix>();
  record->bmdColorMatrix = runtime::ColorMatrixFilter(m);
  record->gpuColorMatrix = std::make_shared<runtime::GpuColorMatrixFilter>(m);
  return record;
}

// One scene of views, made in whichever mode is on: the placements, a crop, a colour matrix, a
// turned container with a mirrored child and a clip on its second frame. The probes lie inside
// flat parts of each picture.
struct Probe {
  // Only used in the failure message, to say which part of the scene went wrong.
  const char* what;
  int x, y;
};

// Stage coordinates that belong to the placements in buildScene, so the two must change together.
// For example "scaled green" at (170, 30) is (20, -20) from the view at (150, 50), which at scale
// 2 is (10, -10) in the picture.
const std::vector<Probe>& probes() {
  static const std::vector<Probe> p = {
      {"plain red", 50, 40},           {"plain yellow half", 70, 58},     {"scaled green", 170, 30},
      {"scaled blue", 120, 70},        {"turned red", 260, 44},           {"turned green", 277, 53},
      {"half alpha blue", 50, 158},    {"cropped green", 156, 133},       {"cropped red", 140, 133},
      {"cropped away left", 132, 133}, {"cropped away right", 166, 133},  {"cropped away top", 140, 126},
      {"coloured green", 260, 130},    {"coloured blue", 240, 150},       {"mirrored green", 62, 223},
      {"clip second frame", 262, 232}, {"clip second frame, right", 274, 232},
  };
  return p;
}

// Takes its back end from gpuMode as it stands during the call. The caller must dispose the tree,
// in the same mode.
void buildScene(TK_ViewContainer* root) {
  const runtime::ClassInfo& quarters = TK_BmdAssets::getDefinition("GpuQuarters");
  root->createSpriteView(quarters, false, 60, 50);
  TK_SpriteView* scaled = root->createSpriteView(quarters, false, 150, 50);
  scaled->setScale(2);
  TK_SpriteView* turned = root->createSpriteView(quarters, false, 265, 55);
  // The probe at (260, 44) is (-5, -11) from this view's origin. Turned back by 30 degrees it is
  // about (-9.8, -7.0), well inside the upper left quarter.
  turned->setRotation(30);
  TK_SpriteView* faded = root->createSpriteView(quarters, false, 60, 150);
  faded->setAlpha(0.5);
  TK_SpriteView* cropped = root->createSpriteView(quarters, false, 150, 140);
  cropped->setCropLeft(5);
  cropped->setCropTop(3);
  cropped->setCropRight(8);
  cropped->setCropBottom(2);
  TK_SpriteView* coloured = root->createSpriteView(quarters, false, 250, 140);
  coloured->setColorMatrixFilter(sharedMatrix());
  TK_ViewContainer* box = root->createViewContainer(60, 230);
  box->setRotation(15);
  TK_SpriteView* mirrored = box->createSpriteView(quarters, false, 10, 0);
  // Mirroring happens inside the turned box. The probe (62, 223) is (2, -7) from the box, about
  // (0.1, -7.3) once turned back by 15 degrees, and (0.1 - 10) * -1 gives x 9.9: the right-hand
  // side of the picture, seen on the left.
  mirrored->setScaleX(-1);
  TK_ClipView* clip = root->createClipView(TK_BmdAssets::getDefinition("GpuFlip"), false, 60, 256, 244);
  clip->gotoAndStop(2);
}

// Disposes a tree of views (containers leave their children alone when disposed).
void disposeTree(TK_ViewContainer* container) {
  // A copy, because the next line empties the container while the children still have to be
  // visited.
  std::vector<TK_View*> children = container->children();
  // Children are detached first: in GPU mode, disposing a container also disposes the GPU objects
  // it still holds.
  container->removeAll();
  for (TK_View* child : children) {
    // A TK_TavikClip can pass the container cast too, but it is disposed as a single view and its
    // inside is not taken apart here.
    if (auto* inner = dynamic_cast<TK_ViewContainer*>(child); inner && !dynamic_cast<tavik::TK_TavikClip*>(child)) {
      disposeTree(inner);
    } else {
      child->dispose();
    }
  }
  container->dispose();
}

// Pixels row by row, so (50, 40) is at index 40 * 340 + 50 = 13650. The coordinates are not
// checked and must lie inside kW by kH.
struct Frame {
  std::vector<std::uint32_t> px;
  std::uint32_t at(int x, int y) const { return px[static_cast<std::size_t>(y * kW + x)]; }
};

// Reads the pixels out into a copy, so the result stays the same when the surface is drawn on
// again.
Frame capture(cairo_surface_t* s) {
  Frame f;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) f.px.push_back(runtime::PixelOps::readPixel(s, x, y));
  return f;
}

// Compares the four channels one by one, as blending may round differently in each back end. With
// tolerance 2, 0x40 matches 0x42 but not 0x43.
bool near(std::uint32_t a, std::uint32_t b, int tolerance = 2) {
  for (int shift = 0; shift < 32; shift += 8)
    if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > tolerance)
      return false;
  return true;
}

// Runs `body` with gpuMode on and puts it back off.
void inGpuMode(const std::function<void()>& body) {
  // An ASSERT that fails in the body returns from the body only, so the flag is still put back. It
  // is set to false and not to its earlier value, so calls must not be nested.
  TK_View::gpuMode = true;
  try {
    body();
  } catch (...) {
    TK_View::gpuMode = false;
    throw;
  }
  TK_View::gpuMode = false;
}

}  // namespace

// The bitmap picture comes first and is copied. The emptied stage is then rendered again to give
// the GPU scene the same background colour to be drawn over.
TEST(GpuViews, DrawTheSameSceneAsTheBitmapPath) {
  rasteriseFixtures();
  auto stage = std::make_shared<runtime::Stage>(kW, kH);
  stage->setColor(0x405060);

  TK_ViewContainer* bitmapRoot = TK_ViewContainer::create();
  buildScene(bitmapRoot);
  stage->addChild(bitmapRoot->bmdContainer);
  Frame bitmap = capture(stage->render());
  stage->removeChild(bitmapRoot->bmdContainer.get());
  disposeTree(bitmapRoot);

  cairo_surface_t* background = stage->render();
  inGpuMode([&] {
    auto gpu = std::make_shared<runtime::GpuStage>(kW, kH);
    TK_ViewContainer* gpuRoot = TK_ViewContainer::create();
    buildScene(gpuRoot);
    gpu->addChild(gpuRoot->gpuContainer);
    gpu->drawOverFrame(background);
    // The GPU scene is written into the surface behind cairo's back, so cairo must be told before
    // it is used again.
    cairo_surface_mark_dirty(background);
    disposeTree(gpuRoot);
  });
  Frame gpu = capture(background);

  // The probes come first because they name the part that differs; the count below covers the
  // whole picture but cannot say where.
  for (const Probe& p : probes())
    EXPECT_TRUE(near(gpu.at(p.x, p.y), bitmap.at(p.x, p.y)))
        << p.what << std::hex << ": gpu " << gpu.at(p.x, p.y) << ", bitmap " << bitmap.at(p.x, p.y);
  int off = 0;
  // The limit is 340 * 300 / 200 = 510 pixels, half a percent of the picture.
  for (std::size_t i = 0; i < bitmap.px.size(); ++i) off += !near(gpu.px[i], bitmap.px[i]);
  // Only edges that fall on pixel boundaries (the turned pictures) may round apart.
  EXPECT_LT(off, kW * kH / 200) << off << " pixels differ by more than 2";
}

TEST(GpuViews, PropertiesGoToTheGpuObjectWithTheirUnits) {
  rasteriseFixtures();
  inGpuMode([] {
    TK_ViewContainer* root = TK_ViewContainer::create();
    ASSERT_TRUE(root->gpuContainer);
    EXPECT_EQ(root->gpuView, root->gpuContainer);
    EXPECT_EQ(root->bmdView, nullptr);
    TK_SpriteView* sprite = root->createSpriteView(TK_BmdAssets::getDefinition("GpuQuarters"), true, 5, 6);
    ASSERT_TRUE(sprite->gpuSprite);
    EXPECT_FALSE(sprite->gpuSprite->touchable());
    EXPECT_EQ(sprite->gpuSprite->texture(), tavik::TK_GpuAssets::getTextureByName("GpuQuarters"));
    EXPECT_FALSE(sprite->smoothing());  // writes ignored, reads false
    EXPECT_DOUBLE_EQ(sprite->gpuView->x(), 5);

    // Views take degrees and the GPU object holds radians: 90 becomes pi / 2, and reading the view
    // turns it back into 90.
    sprite->setRotation(90);
    EXPECT_NEAR(sprite->gpuView->rotation(), M_PI / 2, 1e-12);
    EXPECT_NEAR(sprite->rotation(), 90, 1e-9);
    sprite->setRotationInRadians(0.25);
    EXPECT_DOUBLE_EQ(sprite->gpuView->rotation(), 0.25);
    sprite->setRotation(0);
    sprite->setSkewX(10);
    sprite->setSkewX(10);  // the GPU object's skew is set, not added to
    EXPECT_NEAR(sprite->skewX(), 10, 1e-9);
    sprite->setScale(2);
    sprite->setScaleY(3);
    // With x at 2 and y at 3, scale() answers with the x factor.
    EXPECT_DOUBLE_EQ(sprite->scale(), 2);
    sprite->setCropLeft(4);
    EXPECT_EQ(sprite->gpuSprite->cropLeft(), 4);

    // Child order and locking reach the GPU container.
    TK_ViewContainer* box = root->createViewContainer();
    EXPECT_EQ(root->getChildIndex(box), 1);
    root->setChildIndex(box, 0);
    EXPECT_EQ(root->gpuContainer->getChildAt(0), box->gpuView);
    EXPECT_EQ(root->getViewAt(0), box);
    root->setLocked(true);
    EXPECT_FALSE(root->gpuContainer->touchable());
    root->setLocked(false);
    EXPECT_TRUE(root->gpuContainer->touchable());
    // There are two children, so index 3 lies past the end of the list.
    EXPECT_THROW(root->addViewAt(sprite, 3), runtime::RangeError);

    // A sprite view of a class without a texture shows nothing; a clip view of one is refused.
    const auto& nothing = runtime::ClassRegistry::instance().add({"tests.GpuNothing", "GpuNothing", "", {}, true});
    TK_SpriteView* blank = root->createSpriteView(nothing);
    EXPECT_EQ(blank->gpuSprite->texture(), nullptr);
    EXPECT_THROW(TK_ClipView::create(nothing), runtime::ArgumentError);

    // Disposing a container disposes the GPU objects it held; the views stay usable for reuse.
    std::shared_ptr<runtime::GpuDisplayObject> held = sprite->gpuView;
    root->dispose();
    EXPECT_TRUE(held->isDisposed());
    EXPECT_EQ(held->parent(), nullptr);
    sprite->dispose();
    blank->dispose();
    box->dispose();
    EXPECT_EQ(sprite->gpuView, nullptr);
  });
}

TEST(GpuViews, ClipViewsPlayTheirTexturesUnderAGpuController) {
  rasteriseFixtures();
  inGpuMode([] {
    auto gpu = std::make_shared<runtime::GpuStage>();
    TK_ViewContainer* root = TK_ViewContainer::create();
    gpu->addChild(root->gpuContainer);
    auto* controller = new tavik::TK_ClipController(root);
    TK_ClipView* clip = root->createClipView(TK_BmdAssets::getDefinition("GpuFlip"), false, 60);
    ASSERT_TRUE(clip->gpuClip);
    EXPECT_EQ(clip->totalFrames(), 2u);
    EXPECT_EQ(clip->gpuClip->clipController(), controller);
    // The first update leaves the clip on frame 1. From the second on it moves 60 / 60 = 1 frame
    // per update, which gives frame 2.
    controller->update();
    controller->update();
    EXPECT_EQ(clip->currentFrame(), 2u);
    EXPECT_EQ(clip->gpuClip->texture(), tavik::TK_GpuAssets::getTextureByName("GpuFlip01"));
    clip->addState(TK_BmdAssets::getDefinition("GpuQuarters"), 30);
    clip->setCurrentState(2);
    EXPECT_EQ(clip->totalFrames(), 1u);
    EXPECT_DOUBLE_EQ(clip->fps(), 30);
    clip->dispose();
    EXPECT_EQ(clip->currentFrame(), 0u);  // a disposed view reads 0
    EXPECT_EQ(controller->numClips(), 0u);
    // The controller was made on this root, so it is disposed and deleted before the root goes.
    controller->dispose();
    delete controller;
    root->dispose();
  });
}

// A clip takes its own frames only, not those of a clip whose name begins with its name.
TEST(GpuViews, AClipViewTakesOnlyTheFramesOfItsOwnClip) {
  auto file = [](const std::string& name) {
    tavik::TK_GpuAssets::createTexture(name, std::make_shared<runtime::BitmapData>(2, 2));
  };
  // The names are chosen to collide: "GpuFace" begins the "GpuFaceHurt" frames, while
  // "GpuWalkFast" and "GpuWalk_2" begin with "GpuWalk" but do not go on with digits alone. A frame
  // is the bare name or the name followed by digits.
  for (const char* name : {"GpuFace", "GpuFaceHurt00", "GpuFaceHurt01", "GpuWalk00", "GpuWalk01", "GpuWalk02",
                           "GpuWalkFast", "GpuWalk_2"})
    file(name);
  auto& registry = runtime::ClassRegistry::instance();
  struct Case {
    const char* name;
    std::vector<std::string> frames;
  };
  const std::vector<Case> cases = {
      {"GpuFace", {"GpuFace"}},
      {"GpuFaceHurt", {"GpuFaceHurt00", "GpuFaceHurt01"}},
      {"GpuWalk", {"GpuWalk00", "GpuWalk01", "GpuWalk02"}},
  };
  inGpuMode([&] {
    for (const Case& c : cases) {
      const auto& cls = registry.add({std::string("tests.") + c.name, c.name, "", {}, true});
      TK_ClipView* clip = TK_ClipView::create(cls);
      ASSERT_EQ(clip->totalFrames(), c.frames.size()) << c.name;
      // Frames count from 1 and the vector from 0, hence the frame - 1 below.
      for (std::uint32_t frame = 1; frame <= c.frames.size(); ++frame) {
        clip->gotoAndStop(frame);
        EXPECT_EQ(clip->gpuClip->texture(), tavik::TK_GpuAssets::getTextureByName(c.frames[frame - 1]))
            << c.name << " frame " << frame;
      }
      clip->dispose();
    }
  });
}

TEST(GpuViews, ATouchGroupAnswersATouchOnAnyOfItsChildren) {
  rasteriseFixtures();
  inGpuMode([] {
    auto gpu = std::make_shared<runtime::GpuStage>();
    TK_ViewContainer* root = TK_ViewContainer::create();
    gpu->addChild(root->gpuContainer);
    // A button: a container of two pictures; the sprite views themselves are untouchable, so
    // without the group flag nothing of the button would take the touch.
    TK_ViewContainer* button = root->createViewContainer(100, 100);
    button->createSpriteView(TK_BmdAssets::getDefinition("GpuQuarters"), false, 0, 0);
    button->createSpriteView(TK_BmdAssets::getDefinition("GpuQuarters"), false, 30, 0);
    for (const auto& child : button->gpuContainer->children()) child->setTouchable(true);
    button->gpuContainer->setTouchGroup(true);
    int began = 0;
    runtime::GpuDisplayObject* target = nullptr;
    button->gpuContainer->addEventListener(
        runtime::GpuTouchEvent::TOUCH, runtime::EventListener::closure([&](runtime::Event& e) {
          auto& te = static_cast<runtime::GpuTouchEvent&>(e);
          // Asks for the BEGAN phase only, so the touchEnd below does not raise the count.
          if (const runtime::GpuTouch* t = te.getTouch(button->gpuContainer.get(), runtime::GpuTouchPhase::BEGAN)) {
            ++began;
            target = t->target.lock().get();
          }
        }));
    // The second picture's origin is at (130, 100) on the stage, so this touch is (5, 5) from it.
    gpu->touchBegin(1, 135, 105);  // on the second picture
    gpu->touchEnd(1, 135, 105);
    EXPECT_EQ(began, 1);
    EXPECT_EQ(target, button->gpuContainer.get());
    button->setLocked(true);  // a locked button takes no touch
    // This point is (-5, -5) from the first picture's origin and would count if the button were
    // not locked.
    gpu->touchBegin(2, 95, 95);
    EXPECT_EQ(began, 1);
    root->removeAll(true);
    root->dispose();
  });
}

TEST(GpuViews, ColourFiltersAdjustInTurnAndTheMobileControllerWaitsForTheGpuStage) {
  inGpuMode([] {
    // The views' ranges are mapped to the filter's: 20 becomes 0.2, 10 becomes 0.1, -30 becomes
    // -0.3 and a hue of 90 becomes 0.5. The order of the four calls matters, because each
    // adjustment builds on the matrix left by the one before.
    tavik::TK_ViewColorMatrix record(20, 10, -30, 90);
    runtime::GpuColorMatrixFilter want;
    want.adjustBrightness(0.2);
    want.adjustContrast(0.1);
    want.adjustSaturation(-0.3);
    want.adjustHue(0.5);
    ASSERT_TRUE(record.gpuColorMatrix);
    for (int i = 0; i < 20; ++i) EXPECT_NEAR(record.gpuColorMatrix->matrix()[i], want.matrix()[i], 1e-12) << i;

    // Counts the calls in place of adding real listeners, so the test sees which set was chosen
    // and how often.
    struct Controller : tavik::TK_GameController {
      int standard = 0, mobile = 0;
      void addStandardEvents() override { ++standard; }
      void addMobileEvents() override { ++mobile; }
    } controller;
    auto game = TK_View::construct<tavik::TK_Game>();
    game->setController(&controller);
    EXPECT_EQ(controller.mobile, 0);  // not on the GPU stage yet
    auto gpu = std::make_shared<runtime::GpuStage>();
    auto holder = std::make_shared<runtime::GpuSprite>();
    holder->addChild(game->gpuView);
    // The game arrives on the stage inside a holder, so it must notice an ancestor being added and
    // not just itself.
    gpu->addChild(holder);
    EXPECT_EQ(controller.mobile, 1);
    EXPECT_EQ(controller.standard, 0);
    EXPECT_EQ(controller.gpuStage(), gpu.get());
    EXPECT_EQ(game->gpuStage(), gpu.get());
    // Leaving the stage and coming back must not add the events a second time.
    gpu->removeChild(holder.get());
    gpu->addChild(holder);
    EXPECT_EQ(controller.mobile, 1);
    game.reset();
  });
}
