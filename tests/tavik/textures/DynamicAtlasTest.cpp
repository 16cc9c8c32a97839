#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/AssetPaths.h"
#include "runtime/BitmapData.h"
#include "runtime/Clock.h"
#include "runtime/Errors.h"
#include "runtime/EventDispatcher.h"
#include "runtime/Log.h"
#include "runtime/Shape.h"
#include "runtime/VectorClip.h"
#include "runtime/gpu/GpuTexture.h"
#include "runtime/gpu/GpuTextureAtlas.h"
#include "tavik/platform/render/TK_RenderEvent.h"
#include "tavik/platform/textures/TK_BmdAssets.h"
#include "tavik/platform/textures/TK_DynamicAtlas.h"
#include "tavik/platform/textures/TK_GpuAssets.h"

using runtime::Clock;
using runtime::Rectangle;
using tavik::TK_DynamicAtlas;
using tavik::TK_GpuAssets;
using tavik::TK_RenderEvent;

namespace {

// A one-frame picture: a filled rectangle of w x h px at (x, y).
std::shared_ptr<runtime::Shape> block(double w, double h, double x = 0, double y = 0, std::uint32_t rgb = 0x3366CC) {
  auto s = std::make_shared<runtime::Shape>();
  s->graphics().beginFill(rgb, 1);
  s->graphics().drawRect(x, y, w, h);
  s->graphics().endFill();
  return s;
}

// A page's description as text, one SubTexture a line.
std::string description(const tavik::TK_DynamicAtlasData& page) {
  std::ostringstream out;
  for (pugi::xml_node e : page.xml().children()) {
    e.print(out, "", pugi::format_raw);
    out << "\n";
  }
  return out.str();
}

// The events of an atlas as text ("sprite", "complete"); mark() adds "|".
struct Events {
  explicit Events(TK_DynamicAtlas& atlas) {
    atlas.addEventListener(TK_RenderEvent::SPRITE_RENDERED,
                           runtime::EventListener::closure([this](runtime::Event&) { seen.push_back("sprite"); }));
    atlas.addEventListener(TK_RenderEvent::RENDER_COMPLETE,
                           runtime::EventListener::closure([this](runtime::Event&) { seen.push_back("complete"); }));
  }
  std::vector<std::string> seen;
};

class DynamicAtlas : public ::testing::Test {
 protected:
  void SetUp() override {
    runtime::AssetPaths::setRootForTests(RQ_FIXTURES_DIR);
    runtime::VectorClip::installClassResolver();
    Clock::useVirtualTime();
    Clock::setVirtualMillis(1000);
  }
  void TearDown() override { runtime::AssetPaths::setRootForTests({}); }
};

}  // namespace

TEST_F(DynamicAtlas, WithoutClipsOneEmptyPageCompletesAtOnce) {
  TK_DynamicAtlas atlas("empty", "ld");
  Events events(atlas);
  atlas.startRendering();
  EXPECT_EQ(events.seen, (std::vector<std::string>{"complete"}));
  ASSERT_EQ(atlas.data.size(), 1u);
  EXPECT_EQ(atlas.data[0]->name, "empty_0");
  EXPECT_EQ(atlas.data[0]->size, 256);
  EXPECT_EQ(atlas.data[0]->bitmapData->width(), 256);
  EXPECT_EQ(atlas.data[0]->bitmapData->getPixel32(100, 100), 0u);
  EXPECT_EQ(description(*atlas.data[0]), "");
  EXPECT_TRUE(atlas.isLoaded);
}

TEST_F(DynamicAtlas, DescriptionsNameFramesPlaceThemAndGiveTheirPivots) {
  TK_DynamicAtlas atlas("art", "ld");
  atlas.loadFromClass(tavik::TK_BmdAssets::getDefinition("RenderSquare"));  // 10 x 10 about its centre
  atlas.loadFromClass(tavik::TK_BmdAssets::getDefinition("RenderClip4"));   // 1..4 px wide, 4 high
  atlas.loadFromClip(block(10, 6, 2, 3), "Block");                           // drawn 10 x 6 at (2, 3)
  Events events(atlas);
  atlas.startRendering(true);
  EXPECT_EQ(events.seen, (std::vector<std::string>{"sprite", "sprite", "sprite", "complete"}));
  ASSERT_EQ(atlas.data.size(), 1u);
  // Padding 1 on every side; spacing 1 kept right of and below each frame in the page.
  EXPECT_EQ(description(*atlas.data[0]),
            "<SubTexture name=\"RenderSquare\" x=\"0\" y=\"0\" width=\"12\" height=\"12\" pivotX=\"6\" pivotY=\"6\"/>\n"
            "<SubTexture name=\"RenderClip400\" x=\"0\" y=\"13\" width=\"3\" height=\"6\" pivotX=\"1\" pivotY=\"1\"/>\n"
            "<SubTexture name=\"RenderClip401\" x=\"0\" y=\"20\" width=\"4\" height=\"6\" pivotX=\"1\" pivotY=\"1\"/>\n"
            "<SubTexture name=\"RenderClip402\" x=\"4\" y=\"13\" width=\"5\" height=\"6\" pivotX=\"1\" pivotY=\"1\"/>\n"
            "<SubTexture name=\"RenderClip403\" x=\"0\" y=\"27\" width=\"6\" height=\"6\" pivotX=\"1\" pivotY=\"1\"/>\n"
            "<SubTexture name=\"Block\" x=\"0\" y=\"34\" width=\"12\" height=\"8\" pivotX=\"-1\" pivotY=\"-2\"/>\n");
  // Each frame is drawn at its place, inside its one-pixel transparent margin.
  const runtime::BitmapData& page = *atlas.data[0]->bitmapData;
  EXPECT_EQ(page.getPixel32(0, 0), 0u);
  EXPECT_EQ(page.getPixel32(6, 6), 0xFF00FF00u);
  EXPECT_EQ(page.getPixel32(11, 6), 0u);
  EXPECT_EQ(page.getPixel32(2, 21) >> 24, 0xFFu);  // frame 2 of the clip: 2 px wide
  EXPECT_EQ(page.getPixel32(3, 21), 0u);
  EXPECT_EQ(page.getPixel32(0, 34), 0u);
  EXPECT_EQ(page.getPixel32(1, 35), 0xFF3366CCu);
  EXPECT_EQ(page.getPixel32(10, 40), 0xFF3366CCu);
  EXPECT_EQ(page.getPixel32(11, 40), 0u);
}

TEST_F(DynamicAtlas, FrameSuffixesEmptyFramesAndUnpaddedClips) {
  // Suffixes follow the frame count's digits, at least 2.
  struct Case {
    std::uint32_t frames, frame;
    const char* want;
  };
  tavik::TK_DynamicAtlasChild probe(block(2, 2), "Clip", 0, 1);
  for (const Case& c : {Case{1, 1, "Clip"}, Case{10, 1, "Clip00"}, Case{10, 10, "Clip09"}, Case{100, 1, "Clip000"},
                        Case{150, 150, "Clip149"}, Case{1000, 7, "Clip0006"}}) {
    probe.totalFrames = c.frames;
    EXPECT_EQ(probe.textureName(c.frame), c.want) << c.frames;
  }

  TK_DynamicAtlas atlas("misc", "ld");
  atlas.loadFromClass(tavik::TK_BmdAssets::getDefinition("RenderEmpty"));
  atlas.loadFromClass(tavik::TK_BmdAssets::getDefinition("RenderStroked"));  // r 10, stroke 4
  atlas.loadFromClass(tavik::TK_BmdAssets::getDefinition("RenderStroked"), false);
  atlas.startRendering(true);
  std::string d = description(*atlas.data[0]);
  // Nothing drawn: 1 x 1 at the measured origin. With strokes and padding: 24 + 2; without: 20.
  EXPECT_NE(d.find("name=\"RenderEmpty\" x=\"0\" y=\"0\" width=\"1\" height=\"1\""), std::string::npos) << d;
  EXPECT_NE(d.find("width=\"26\" height=\"26\" pivotX=\"13\" pivotY=\"13\""), std::string::npos) << d;
  EXPECT_NE(d.find("width=\"20\" height=\"20\" pivotX=\"10\" pivotY=\"10\""), std::string::npos) << d;
}

TEST_F(DynamicAtlas, PagesGrowThenOverflowIntoNewPagesOfTheirOwn) {
  {
    // 255 x 255 with padding and spacing takes a whole 256 page.
    TK_DynamicAtlas atlas("whole", "");
    atlas.loadFromClip(block(253, 253), "Big");
    atlas.loadFromClip(block(8, 8), "Small");
    atlas.startRendering(true);
    ASSERT_EQ(atlas.data.size(), 2u);  // an unknown quality never grows a page
    EXPECT_EQ(atlas.data[0]->size, 256);
    EXPECT_NE(description(*atlas.data[1]).find("name=\"Small\" x=\"0\" y=\"0\""), std::string::npos);
  }
  {
    // Two frames of 200: the page grows to 512 and everything is placed again from the start.
    TK_DynamicAtlas atlas("grow", "ld");
    atlas.loadFromClip(block(198, 198), "A");
    atlas.loadFromClip(block(198, 198), "B");
    atlas.startRendering(true);
    ASSERT_EQ(atlas.data.size(), 1u);
    EXPECT_EQ(atlas.data[0]->size, 512);
    EXPECT_EQ(atlas.data[0]->bitmapData->width(), 512);
    EXPECT_EQ(description(*atlas.data[0]),
              "<SubTexture name=\"A\" x=\"0\" y=\"0\" width=\"200\" height=\"200\" pivotX=\"1\" pivotY=\"1\"/>\n"
              "<SubTexture name=\"B\" x=\"0\" y=\"201\" width=\"200\" height=\"200\" pivotX=\"1\" pivotY=\"1\"/>\n");
  }
  {
    // "ld" stops at 1024: the fifth frame of 500 starts page "_1" at 256 ... which then grows.
    TK_DynamicAtlas atlas("ld", "ld");
    for (int i = 0; i < 5; ++i) atlas.loadFromClip(block(498, 498), std::string(1, 'F').append(std::to_string(i)));
    atlas.loadFromClip(block(8, 8), "Tail");
    atlas.startRendering(true);
    ASSERT_EQ(atlas.data.size(), 2u);
    EXPECT_EQ(atlas.data[0]->size, 1024);
    EXPECT_EQ(atlas.data[1]->name, "ld_1");
    EXPECT_EQ(atlas.data[1]->size, 512);
    // A frame never goes into an earlier page than the frame before it.
    EXPECT_NE(description(*atlas.data[1]).find("name=\"Tail\""), std::string::npos);
    EXPECT_EQ(description(*atlas.data[0]).find("F4"), std::string::npos);
  }
}

TEST_F(DynamicAtlas, AFrameLargerThanTheLargestPageIsRefused) {
  for (auto [type, side] : {std::pair{"ld", 1024}, {"", 256}}) {
    TK_DynamicAtlas atlas("huge", type);
    atlas.loadFromClip(block(side, 10), "Wide");  // + padding and spacing: too wide
    try {
      atlas.startRendering(true);
      ADD_FAILURE() << type;
    } catch (const runtime::Error& e) {
      std::string what = e.what();
      EXPECT_NE(what.find("\"Wide\""), std::string::npos) << what;
      std::string want = "larger than the largest page of ";
      want.append(std::to_string(side));
      EXPECT_NE(what.find(want), std::string::npos) << what;
    }
    EXPECT_TRUE(atlas.data.empty());
  }
}

TEST_F(DynamicAtlas, SlowRunsPauseAfterTheBudgetAndReportEachClip) {
  TK_DynamicAtlas atlas("slow", "ld");
  atlas.loadFromClass(tavik::TK_BmdAssets::getDefinition("RenderClip10"));
  atlas.loadFromClass(tavik::TK_BmdAssets::getDefinition("RenderSquare"));
  Events events(atlas);
  // Every drawing step takes 6 ms on the virtual clock.
  atlas.addEventListener(TK_RenderEvent::SPRITE_RENDERED, runtime::EventListener::closure([](runtime::Event&) {}));
  int steps = 0;
  auto prev = runtime::setTraceSink([](std::string_view) {});
  struct Tick : runtime::DisplayObject {
    int* steps;
    explicit Tick(int* s) : steps(s) {}
    void drawContent(runtime::RenderContext&, const runtime::Matrix&, double) const override {
      ++*steps;
      Clock::setVirtualMillis(Clock::millis() + 6);
    }
  };
  atlas.childs[0]->addChild(std::make_shared<Tick>(&steps));
  atlas.startRendering(false);
  // 6, 12, 18 ms: the third step passes 17 and the run waits for the next frame.
  EXPECT_EQ(steps, 3);
  EXPECT_TRUE(events.seen.empty());
  for (int frame = 0; frame < 10 && events.seen.size() < 3; ++frame) runtime::EventDispatcher::broadcastEnterFrame();
  EXPECT_EQ(steps, 10);
  EXPECT_EQ(events.seen, (std::vector<std::string>{"sprite", "sprite", "complete"}));
  runtime::setTraceSink(prev);
}

TEST_F(DynamicAtlas, UploadedAsGpuAtlasesAndUploadedAgainAfterALaterRun) {
  std::vector<std::string> traces;
  auto prev = runtime::setTraceSink([&](std::string_view l) { traces.emplace_back(l); });
  TK_DynamicAtlas atlas("up", "ld");
  atlas.loadFromClass(tavik::TK_BmdAssets::getDefinition("RenderSquare"));
  atlas.loadFromClass(tavik::TK_BmdAssets::getDefinition("RenderClip4"));
  atlas.startRendering(true);
  TK_GpuAssets::createDynamicAtlas(atlas);
  EXPECT_EQ(traces, (std::vector<std::string>{"Atlas Created: up_0 - 256 x 256"}));
  ASSERT_TRUE(atlas.data[0]->texture);
  EXPECT_TRUE(atlas.data[0]->bitmapData->disposed());  // released once uploaded
  auto square = TK_GpuAssets::getTextureByName("RenderSquare");
  ASSERT_TRUE(square);
  EXPECT_DOUBLE_EQ(square->pivot().x, 6);
  EXPECT_EQ(square->getPixel32(6, 6), 0xFF00FF00u);
  EXPECT_EQ(TK_GpuAssets::getTextureAtlas("up_0")->texture(), atlas.data[0]->texture);
  EXPECT_EQ(TK_GpuAssets::getTexturesByName("", "RenderClip4").size(), 4u);
  EXPECT_EQ(TK_GpuAssets::getTexturesByName("up_0", "RenderClip4").size(), 4u);

  // A later run redraws into fresh bitmaps at the same places; the upload goes into the same
  // texture and the tables stay as they are.
  atlas.startRendering(true);
  atlas.setColorFilter(0, 0, -100, 0);  // grey
  TK_GpuAssets::createDynamicAtlas(atlas);
  EXPECT_EQ(TK_GpuAssets::getTextureByName("RenderSquare"), square);
  std::uint32_t grey = square->getPixel32(6, 6);
  EXPECT_EQ((grey >> 16) & 0xFF, grey & 0xFF);
  EXPECT_FALSE(atlas.data[0]->bitmapData->disposed());
  runtime::setTraceSink(prev);
}
