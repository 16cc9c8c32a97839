/*
 * Checks how queued vector clips become bitmap frames, on a virtual clock that test artwork moves
 * on, so the time slices do not depend on the speed of the machine. A test queues clips on a
 * loader or directly on a TK_Render, attaches Reports, starts the run and broadcasts the
 * enter-frame events by hand. Progress reports and frame marks go into one list, so their order
 * shows which frame did what. The finished frames are read from the returned assets or by name
 * through TK_BmdAssets. The last two tests need neither clock nor queue: they check TK_CenterPoint
 * and the immediate TK_Render::quickRender.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "runtime/AssetPaths.h"
#include "runtime/Clock.h"
#include "runtime/Errors.h"
#include "runtime/EventDispatcher.h"
#include "runtime/PixelProbe.h"
#include "runtime/Sprite.h"
#include "runtime/VectorClip.h"
#include "tavik/platform/display/objects/TK_BmdSprite.h"
#include "tavik/platform/render/TK_AssetLoader.h"
#include "tavik/platform/render/TK_CenterPoint.h"
#include "tavik/platform/render/TK_Render.h"
#include "tavik/platform/render/TK_RenderEvent.h"
#include "tavik/platform/textures/TK_BmdAssets.h"

using runtime::Clock;
using runtime::Rectangle;
using runtime::VectorClip;
using tavik::TK_AssetLoader;
using tavik::TK_BmdAssets;
using tavik::TK_Render;
using tavik::TK_RenderEvent;

namespace {

// Moves the virtual clock on by the next of its delays each time it is drawn: a stand-in for
// artwork that is slow to draw. Added to a clip by code, it draws nothing and has no bounds.
class SlowInk : public runtime::DisplayObject {
 public:
  explicit SlowInk(std::vector<int> delays) : delays_(std::move(delays)) {}
  void drawContent(runtime::RenderContext&, const runtime::Matrix&, double) const override {
    // Once the delays run out, further draws cost no time. With {9, 9} on a clip of four frames,
    // the first two draws take 9 ms each and the last two take 0.
    if (drawn_ < delays_.size()) Clock::setVirtualMillis(Clock::millis() + delays_[drawn_]);
    ++drawn_;
  }

 private:
  std::vector<int> delays_;
  // Mutable because drawContent() is const, yet has to remember which delay comes next.
  mutable std::size_t drawn_ = 0;
};

// The ink is a child of the clip, so it is drawn along with the clip's own artwork and charges its
// delay to whichever frame is being drawn.
std::shared_ptr<VectorClip> slowClip(const std::string& symbol, std::vector<int> delays) {
  auto clip = VectorClip::create(symbol);
  clip->addChild(std::make_shared<SlowInk>(std::move(delays)));
  return clip;
}

// Every report of a dispatcher, as text: "25", "100" ("100!" when it ends the rasteriser's run),
// "complete"; frame() marks the end of a frame with "|".
struct Reports {
  // The listeners capture this object's address, so a Reports must stay where it was built and
  // must outlive the last event of its dispatcher. Reports sent before it is constructed are not
  // seen, which is why the tests create it ahead of load() or renderAll().
  explicit Reports(runtime::EventDispatcher& d) {
    d.addEventListener(TK_RenderEvent::RENDER_PROGRESS, runtime::EventListener::closure([this](runtime::Event& e) {
                         auto& r = static_cast<TK_RenderEvent&>(e);
                         // The cast drops any fraction, so a "100" in the list means the value had
                         // already been rounded: 347 of 348 queries is 99.7 percent, which the
                         // cast alone would turn into "99".
                         seen.push_back(std::to_string(static_cast<int>(r.value)) + (r.endsRun ? "!" : ""));
                       }));
    d.addEventListener(TK_RenderEvent::RENDER_COMPLETE,
                       runtime::EventListener::closure([this](runtime::Event&) { seen.push_back("complete"); }));
  }
  void frame() {
    runtime::EventDispatcher::broadcastEnterFrame();
    seen.push_back("|");
  }
  std::vector<std::string> seen;
};

using Seen = std::vector<std::string>;

// A loader whose rasteriser the tests can read.
class OpenLoader : public TK_AssetLoader {
 public:
  TK_Render& rasteriser() { return *render; }
};

// Gives each test the fixture artwork and a clock that starts at 1000 ms, so time spent by an
// earlier test does not carry over.
class Rasteriser : public ::testing::Test {
 protected:
  void SetUp() override {
    runtime::AssetPaths::setRootForTests(RQ_FIXTURES_DIR);
    VectorClip::installClassResolver();
    Clock::useVirtualTime();
    Clock::setVirtualMillis(1000);
  }
  void TearDown() override { runtime::AssetPaths::setRootForTests({}); }

  static std::shared_ptr<tavik::TK_BmdTexture> firstFrame(const std::string& name) {
    return TK_BmdAssets::getTextureByName(name);
  }
};

}  // namespace

// With nothing queued there is no frame to wait for: both reports arrive before load() returns,
// without an enter-frame event.
TEST_F(Rasteriser, EmptyQueueCompletesInsideLoad) {
  OpenLoader loader;
  Reports r(loader);
  loader.load();
  EXPECT_EQ(r.seen, (Seen{"100", "complete"}));
}

TEST_F(Rasteriser, PreloaderWaitsOneFrameForTheFirstQuery) {
  OpenLoader loader;
  loader.renderFromClass(TK_BmdAssets::getDefinition("RenderSquare"), true);
  Reports r(loader);
  // Passing true defers the work: the list is still empty when load() returns, and the first
  // broadcast brings both reports. The second broadcast shows that nothing is reported again.
  loader.load(true);
  EXPECT_TRUE(r.seen.empty());
  r.frame();
  r.frame();
  EXPECT_EQ(r.seen, (Seen{"100", "complete", "|", "|"}));
  EXPECT_EQ(firstFrame("RenderSquare")->rect, (Rectangle{-5, -5, 10, 10}));
}

TEST_F(Rasteriser, TwoClipsDrawnInSlices) {
  // The first clip's first slice draws 2 of 4 frames (9 + 9 ms), the second's 3 of 10 (3 x 6 ms);
  // each finishes in its next slice.
  OpenLoader loader;
  // The delays also pin down the slice limit. A slice goes on after 12 ms (6 + 6) but stops after
  // 18 ms (9 + 9 or 6 + 6 + 6), so changing either list can move reports to another frame.
  auto a = loader.renderFromMovieClip(slowClip("RenderClip4", {9, 9}), "slices.A");
  auto b = loader.renderFromMovieClip(slowClip("RenderClip10", {6, 6, 6}), "slices.B");
  EXPECT_EQ(a->type, "bitmapClip");
  Reports r(loader);
  loader.load(true);
  // Each of the two queries is worth 50 percent, shared out over its frames: 2 of 4 frames give
  // 25, all four give 50, then 3 of 10 give 50 + 15 = 65, and the rest gives 100. The seventh
  // frame shows that the run has ended.
  for (int i = 0; i < 7; ++i) r.frame();
  // Frame 1 starts the first query, whose slices follow; the first query took 18 ms, so the
  // second starts a frame later.
  EXPECT_EQ(r.seen, (Seen{"|", "25", "|", "50", "|", "|", "65", "|", "100", "complete", "|", "|"}));
  ASSERT_EQ(b->frames->size(), 10u);
  // Frame i of this clip is i + 1 pixels wide, so the widths prove that the frames are complete
  // and in order, even though they were drawn in two slices.
  for (std::size_t i = 0; i < 10; ++i) EXPECT_EQ((*b->frames)[i]->rect.width, static_cast<double>(i + 1));
  EXPECT_EQ(a->frames->size(), 4u);
}

TEST_F(Rasteriser, QueriesChainWithinAFrameUntilTheirTimePasses17ms) {
  struct Case {
    int firstQueryMs;
    Seen seen;
    int frameTimeAfter;
  };
  const Case cases[] = {
      {17, {"50", "100!", "|", "|"}, 17},  // exactly 17: the next query starts at once
      {18, {"50", "|", "100!", "|"}, 0},   // 18: in the next frame, counting from 0 again
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.firstQueryMs);
    TK_Render render;
    auto one = std::make_shared<tavik::TK_Asset>("chain.one", "bitmapSprite");
    auto two = std::make_shared<tavik::TK_Asset>("chain.two", "bitmapSprite");
    // The braces make a list holding one delay, not a vector of that many zeros: {17} is a single
    // draw of 17 ms.
    render.addQuery(slowClip("RenderSquare", {c.firstQueryMs}), one);
    render.addQuery(VectorClip::create("RenderSquare"), two);
    Reports r(render);
    render.renderAll(true);
    r.frame();
    r.frame();
    EXPECT_EQ(r.seen, c.seen);
    // The second clip has no ink and adds 0 ms. The total therefore stays at 17 when both queries
    // share a frame, and is 0 when the second one ran in a frame of its own.
    EXPECT_EQ(render.frameTime, c.frameTimeAfter);
    EXPECT_EQ(render.completed, 0);  // reset at the end of the run
    EXPECT_EQ(two->frames->size(), 1u);
  }
}

TEST_F(Rasteriser, ManyQueriesCompleteOnce) {
  OpenLoader loader;
  for (int i = 0; i < 348; ++i) loader.renderFromMovieClip(VectorClip::create("RenderSquare"), "many." + std::to_string(i));
  Reports r(loader);
  loader.load(false);
  // One report for each of the 348 queries, then "complete". Index 346 is the 347th query, the
  // first whose share rounds up to 100; the 346th is at 99.4 and gives 99.
  ASSERT_EQ(r.seen.size(), 349u);
  EXPECT_EQ(r.seen[346], "100");  // rounds to 100 without ending the run
  EXPECT_EQ(r.seen[347], "100");
  EXPECT_EQ(r.seen[348], "complete");
  for (std::size_t i = 1; i < 347; ++i) EXPECT_LE(std::stoi(r.seen[i - 1]), std::stoi(r.seen[i]));
  // The same rasteriser takes a new run, counting from 0.
  loader.renderFromMovieClip(VectorClip::create("RenderSquare"), "many.again");
  loader.load(false);
  EXPECT_EQ(r.seen.back(), "complete");
  EXPECT_EQ(r.seen[r.seen.size() - 2], "100");
}

TEST_F(Rasteriser, FrameRectanglesAreRelativeToTheRegistrationPoint) {
  struct Case {
    const char* symbol;
    double x;
    unsigned padding;
    Rectangle rect;
  };
  const Case cases[] = {
      {"RenderSquare", 0, 0, {-5, -5, 10, 10}},
      {"RenderSquare", 5.5, 0, {0, -5, 10, 10}},  // at x 0.5 in the drawing container: width rounded alone
      {"RenderSquare", 0, 2, {-7, -7, 14, 14}},
      {"RenderEmpty", 0, 0, {0, 0, 0, 0}},
  };
  // Padding grows the rectangle on all four sides: with 2, the left edge goes from -5 to -7 and
  // the width from 10 to 10 + 2 * 2 = 14. For x 5.5 the left edge lies at 0.5 and becomes 0, while
  // the width stays 10; rounding the right edge of 10.5 up would have made it 11.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.symbol) + " padding " + std::to_string(c.padding));
    auto clip = VectorClip::create(c.symbol);
    clip->setX(c.x);
    tavik::TK_Asset asset("rect.case", "bitmapSprite");
    asset.padding = c.padding;
    auto frame = TK_Render::getFrame(clip, asset);
    EXPECT_EQ(frame->rect, c.rect);
    // An empty clip keeps a rectangle of width 0 but still gets a bitmap one pixel wide, so
    // callers must take the size of the picture from the rectangle.
    EXPECT_EQ(frame->bitmapData->width(), std::max(1, static_cast<int>(c.rect.width)));
  }
  auto empty = TK_Render::getFrame(VectorClip::create("RenderEmpty"), tavik::TK_Asset("e", "bitmapSprite"));
  EXPECT_EQ(empty->bitmapData->getPixel32(0, 0), 0u);
  // Compares the pointers, not the contents: a caller gets a frame object of its own instead of
  // the common empty one.
  EXPECT_NE(empty, TK_Render::EMPTY_FRAME());  // a copy
}

TEST_F(Rasteriser, TransparentAndOpaquePicturesCarryTheColourFilter) {
  OpenLoader loader;
  const auto& cls = TK_BmdAssets::getDefinition("RenderStroked");
  loader.renderFromMovieClip(VectorClip::create("RenderStroked"), "stroked.clear", true);
  loader.renderFromMovieClip(VectorClip::create("RenderStroked"), "stroked.opaque", false);
  // Nothing has been drawn yet, as load() comes later. The first two pictures still come out red,
  // so a query takes the filter that is set when it is queued, not the one set when it is drawn.
  loader.rasteriser().setColorFilter(0, 0, -100, 0);  // grey from here on
  auto grey = loader.renderFromClass(cls, true);
  EXPECT_EQ(grey->name, "RenderStroked");
  loader.load(false);

  auto clear = firstFrame("stroked.clear");
  EXPECT_EQ(clear->rect, (Rectangle{-12, -12, 24, 24}));  // the stroke is included
  // Bitmap coordinates start at the corner of the rectangle, so with a left and top edge of -12
  // the registration point is pixel (12, 12). Pixel (22, 12) lies 10 to its right, in the blue
  // stroke.
  EXPECT_TRUE(samePixel(clear->bitmapData->getPixel32(12, 12), 0xFFFF0000));
  EXPECT_TRUE(samePixel(clear->bitmapData->getPixel32(22, 12), 0xFF0000FF));
  EXPECT_TRUE(samePixel(clear->bitmapData->getPixel32(0, 0), 0));

  auto opaque = firstFrame("stroked.opaque");
  EXPECT_EQ(opaque->rect, (Rectangle{-10, -10, 20, 20}));  // cut to the fill
  EXPECT_FALSE(opaque->bitmapData->transparent());
  EXPECT_TRUE(samePixel(opaque->bitmapData->getPixel32(10, 10), 0xFFFF0000));
  EXPECT_TRUE(samePixel(opaque->bitmapData->getPixel32(0, 0), 0xFF000000));  // black where transparent

  std::uint32_t g = firstFrame("RenderStroked")->bitmapData->getPixel32(12, 12);
  // Multiplying the blue byte by 0x010101 copies it into all three colour channels, so 0x4D
  // becomes 0x4D4D4D. The test holds for any opaque grey and does not fix its level; the next
  // check rules out black, which would pass here too.
  EXPECT_TRUE(samePixel(g, 0xFF000000 | ((g & 0xFF) * 0x010101)));
  EXPECT_GT(g & 0xFF, 0x20u);
}

TEST_F(Rasteriser, RedrawsReplaceFramesInPlace) {
  OpenLoader loader;
  auto clipAsset = loader.renderFromMovieClip(VectorClip::create("RenderClip4"), "redraw.clip");
  auto spriteAsset = loader.renderFromMovieClip(VectorClip::create("RenderSquare"), "redraw.sprite");
  // The same name queued twice: both drawn, the store keeps the later asset.
  auto later = loader.renderFromMovieClip(VectorClip::create("RenderSquare"), "redraw.sprite");
  loader.load(false);
  EXPECT_EQ(TK_BmdAssets::getAssetByName("redraw.sprite"), later);
  EXPECT_EQ(spriteAsset->frames->size(), 1u);
  EXPECT_EQ(later->frames->size(), 1u);

  auto sprite = std::make_shared<tavik::TK_BmdSprite>();
  sprite->initContentByName("redraw.clip");
  std::shared_ptr<tavik::BmdFrames> list = clipAsset->frames;
  std::vector<std::shared_ptr<runtime::BitmapData>> old;
  // Holding the old bitmaps keeps them alive, so disposed() can still be asked after the redraw
  // and a new bitmap cannot turn up at an old address and upset the comparison below.
  for (auto& f : *list) old.push_back(f->bitmapData);
  auto oldSprite = later->frames->front()->bitmapData;

  // Queues new artwork for assets that already have frames. The sprite set up above shares the
  // list, so the list has to be refilled, not exchanged; appending would leave 8 frames where 4
  // are expected.
  loader.parseAsset(VectorClip::create("RenderClip4"), clipAsset);
  loader.parseAsset(VectorClip::create("RenderSquare"), later);
  loader.load(false);
  EXPECT_EQ(clipAsset->frames, list);  // the same list, new frames in it
  ASSERT_EQ(list->size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_TRUE(old[i]->disposed());
    EXPECT_NE((*list)[i]->bitmapData, old[i]);
  }
  EXPECT_TRUE(oldSprite->disposed());
  EXPECT_EQ(later->frames->size(), 1u);
  EXPECT_EQ(sprite->frames(), list);
  sprite->setSmoothing(true);  // a redraw reaches the new frame
  EXPECT_EQ(sprite->bitmapData(), (*list)[0]->bitmapData);
}

TEST_F(Rasteriser, DestroyStopsTheRunningQuery) {
  OpenLoader loader;
  // One draw of 20 ms uses up a slice, so a frame event draws a single picture. That is 1 of 10
  // frames in the first of two queries, a tenth of 50 percent, hence the report "5".
  auto asset = loader.renderFromMovieClip(slowClip("RenderClip10", {20, 20, 20}), "destroyed.clip");
  loader.renderFromMovieClip(VectorClip::create("RenderSquare"), "destroyed.next");
  Reports r(loader);
  loader.load(true);
  r.frame();  // starts
  r.frame();  // one frame drawn (20 ms)
  EXPECT_EQ(asset->frames->size(), 1u);
  loader.destroy();
  for (int i = 0; i < 4; ++i) r.frame();
  EXPECT_EQ(asset->frames->size(), 1u);
  EXPECT_EQ(r.seen, (Seen{"|", "5", "|", "|", "|", "|", "|"}));
  // The second asset can be found by name although its query never ran, so being in the store does
  // not mean that an asset has frames.
  EXPECT_TRUE(TK_BmdAssets::getAssetByName("destroyed.next")->frames->empty());
}

TEST_F(Rasteriser, ACompletionHandlerMayDeleteTheLoader) {
  for (bool preloader : {false, true}) {
    auto* loader = new OpenLoader();
    loader->renderFromMovieClip(slowClip("RenderClip4", {10, 10}), "deleted.clip");
    loader->renderFromMovieClip(VectorClip::create("RenderSquare"), "deleted.sprite");
    int completions = 0;
    // The handler frees the object that is dispatching to it. With load(false) this can happen
    // while load() is still on the stack, and with load(true) inside a frame broadcast, so neither
    // path may touch the loader's members after reporting completion.
    loader->addEventListener(TK_RenderEvent::RENDER_COMPLETE, runtime::EventListener::closure([&](runtime::Event&) {
                               ++completions;
                               loader->destroy();
                               delete loader;
                             }));
    loader->load(preloader);
    // The deferred run is over by frame 4: the clip starts in frame 1 and is drawn in frames 2 and
    // 3, and the square waits for frame 4 because 20 ms is more than 17. The later broadcasts must
    // not reach the deleted loader.
    for (int i = 0; i < 6; ++i) runtime::EventDispatcher::broadcastEnterFrame();
    EXPECT_EQ(completions, 1);
  }
}

TEST(CenterPoint, PutsTheNamedPointOnTheOrigin) {
  const Rectangle rect{-10, -20, 40, 30};
  struct Case {
    const char* name;
    double x, y;
  };
  const Case cases[] = {{"bottomRight", -30, -10}, {"center", -10, 5}, {"topLeft", 10, 20},
                        {"null", 0, 0},            {"sideways", -10, 5}};
  // The expected position is the named point negated. The right edge is -10 + 40 = 30 and the
  // bottom -20 + 30 = 10, so "bottomRight" gives (-30, -10). An unknown name counts as "center",
  // while "null" gives (0, 0).
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    runtime::Sprite s;
    // A starting x other than 0 shows that the position is replaced, not added to, and that "null"
    // resets it.
    s.setX(3);
    tavik::TK_CenterPoint::updateCenter(s, c.name, &rect);
    EXPECT_EQ(s.x(), c.x);
    EXPECT_EQ(s.y(), c.y);
  }
}

TEST(QuickRender, ReplacesTheSpriteWithItsPicture) {
  auto parent = std::make_shared<runtime::Sprite>();
  auto first = std::make_shared<runtime::Sprite>();
  auto sprite = std::make_shared<runtime::Sprite>();
  sprite->graphics().beginFill(0x00FF00);
  sprite->graphics().drawRect(-4, -3, 8, 6);
  sprite->graphics().endFill();
  sprite->setX(20);
  parent->addChild(first);
  parent->addChild(sprite);
  // A sibling on either side makes the index meaningful: the replacement must take slot 1 and not
  // go to the end of the list.
  parent->addChild(std::make_shared<runtime::Sprite>());

  auto bitmap = TK_Render::quickRender(sprite, true, false, true);
  EXPECT_EQ(bitmap->width(), 8);
  EXPECT_TRUE(samePixel(bitmap->getPixel32(4, 3), 0xFF00FF00));
  EXPECT_EQ(sprite->parent(), nullptr);
  ASSERT_EQ(parent->numChildren(), 3);
  auto& shape = parent->getChildAt(1);
  EXPECT_EQ(shape->x(), 20);
  EXPECT_EQ(shape->getRect(shape.get()), (Rectangle{-4, -3, 8, 6}));
  // The first call left the sprite without a parent, and the same call on it now throws.
  EXPECT_THROW(TK_Render::quickRender(sprite, true, false, true), runtime::ArgumentError);
}
