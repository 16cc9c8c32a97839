// The rasteriser with worker threads: the same pictures as on the main thread, filed in queue
// order, one completion per run.
#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "runtime/ArtSymbol.h"
#include "runtime/AssetPaths.h"
#include "runtime/Clock.h"
#include "runtime/ColorTransform.h"
#include "runtime/Log.h"
#include "runtime/Shape.h"
#include "runtime/Sprite.h"
#include "runtime/VectorClip.h"
#include "runtime/VectorRaster.h"
#include "tavik/platform/render/TK_AssetLoader.h"
#include "tavik/platform/render/TK_Render.h"
#include "tavik/platform/render/TK_RenderEvent.h"
#include "tavik/platform/textures/TK_BmdAssets.h"
#include "tavik/platform/utils/colorFilter/TK_AdjustColor.h"

using runtime::VectorClip;
using tavik::TK_Asset;
using tavik::TK_AssetLoader;
using tavik::TK_BmdAssets;
using tavik::TK_RenderEvent;

namespace {

// Several threads, so symbols may be finished in another order than they were queued.
constexpr unsigned kWorkers = 4;

// Opens up the loader's rasteriser to the tests and sets it up before anything is queued. With 0
// workers the drawing stays on the main thread, which makes the reference pictures.
class PoolLoader : public TK_AssetLoader {
 public:
  explicit PoolLoader(unsigned workers, bool filtered = true) {
    render->setWorkers(workers);
    if (filtered) render->setColorFilter(4, 5, 8);
  }
  tavik::TK_Render& rasteriser() { return *render; }
};

// Every report: "37", "100!" for the one that ends the run, "complete".
struct Reports {
  // The listeners hold `this`, so the object must stay where it is and be alive whenever the
  // dispatcher sends one of these events.
  explicit Reports(runtime::EventDispatcher& d) {
    d.addEventListener(TK_RenderEvent::RENDER_PROGRESS, runtime::EventListener::closure([this](runtime::Event& e) {
                         auto& r = static_cast<TK_RenderEvent&>(e);
                         // The percentage is cut, not rounded: 33.9 would be noted as "33".
                         seen.push_back(std::to_string(static_cast<int>(r.value)) + (r.endsRun ? "!" : ""));
                       }));
    d.addEventListener(TK_RenderEvent::RENDER_COMPLETE,
                       runtime::EventListener::closure([this](runtime::Event&) { seen.push_back("complete"); }));
  }
  int count(const std::string& what) const { return static_cast<int>(std::count(seen.begin(), seen.end(), what)); }
  std::vector<std::string> seen;
};

// Collects trace lines for as long as it lives. The sink is global, so the previous one is kept
// and put back, and two of these must be destroyed in the reverse order of their making.
struct TraceLog {
  TraceLog() {
    // The view is copied into a string, since the text behind it need not outlast the call.
    previous = runtime::setTraceSink([this](std::string_view line) { lines.emplace_back(line); });
  }
  ~TraceLog() { runtime::setTraceSink(previous); }
  int mentioning(const std::string& text) const {
    return static_cast<int>(
        std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; }));
  }
  std::vector<std::string> lines;
  std::function<void(std::string_view)> previous;
};

std::vector<std::string> symbolsIn(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  // Looks at this folder only, not those below it. "RenderClip4.svg" gives "RenderClip4".
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().extension() == ".svg") names.push_back(entry.path().stem().string());
  // A directory is listed in no fixed order; sorting gives each run the same queue.
  std::sort(names.begin(), names.end());
  return names;
}

// Byte for byte: size, format, rectangle and every pixel row.
::testing::AssertionResult sameFrames(const TK_Asset& a, const TK_Asset& b) {
  // The cheap checks come first, and the frame counts must be equal before the loop may index both
  // lists with one counter.
  if (a.type != b.type) return ::testing::AssertionFailure() << a.name << ": type " << a.type << " / " << b.type;
  if (a.frames->size() != b.frames->size())
    return ::testing::AssertionFailure() << a.name << ": " << a.frames->size() << " / " << b.frames->size() << " frames";
  for (std::size_t i = 0; i < a.frames->size(); ++i) {
    const auto& fa = *(*a.frames)[i];
    const auto& fb = *(*b.frames)[i];
    if (!(fa.rect == fb.rect)) return ::testing::AssertionFailure() << a.name << " frame " << i + 1 << ": rect";
    cairo_surface_t* sa = fa.bitmapData->surface();
    cairo_surface_t* sb = fb.bitmapData->surface();
    int w = cairo_image_surface_get_width(sa), h = cairo_image_surface_get_height(sa);
    // Size and format must agree before the rows are compared, as one width and height are then
    // used for both surfaces.
    if (w != cairo_image_surface_get_width(sb) || h != cairo_image_surface_get_height(sb) ||
        cairo_image_surface_get_format(sa) != cairo_image_surface_get_format(sb))
      return ::testing::AssertionFailure() << a.name << " frame " << i + 1 << ": bitmap size or format";
    // Cairo may hold back drawing, so it is flushed before the bytes are read directly.
    cairo_surface_flush(sa);
    cairo_surface_flush(sb);
    for (int y = 0; y < h; ++y) {
      // Each surface steps by its own stride, while only width * 4 bytes are compared: for a frame
      // 21 wide that is 84 bytes, and any padding after them is left out.
      const unsigned char* ra = cairo_image_surface_get_data(sa) + y * cairo_image_surface_get_stride(sa);
      const unsigned char* rb = cairo_image_surface_get_data(sb) + y * cairo_image_surface_get_stride(sb);
      if (std::memcmp(ra, rb, static_cast<std::size_t>(w) * 4) != 0)
        return ::testing::AssertionFailure() << a.name << " frame " << i + 1 << ": pixels differ in row " << y;
    }
  }
  return ::testing::AssertionSuccess();
}

class RasteriserPool : public ::testing::Test {
 protected:
  void SetUp() override {
    VectorClip::installClassResolver();
    // A fixed clock keeps real time, which differs between serial and pooled runs, out of the
    // tests.
    runtime::Clock::useVirtualTime();
    runtime::Clock::setVirtualMillis(1000);
  }
  // The assets root is global, so a test that sets it must not leave it to the next one.
  void TearDown() override { runtime::AssetPaths::setRootForTests({}); }

  // The classes of every symbol in the folder, resolved with it as the assets root.
  static std::vector<const runtime::ClassInfo*> library(const std::filesystem::path& root) {
    // The root is still set when this returns. The caller depends on that, because the art is read
    // later, while the classes are rendered.
    runtime::AssetPaths::setRootForTests(root);
    std::vector<const runtime::ClassInfo*> classes;
    for (const auto& name : symbolsIn(root / "art"))
      if (name.rfind("TestB", 0) != 0) classes.push_back(&TK_BmdAssets::getDefinition(name));  // broken on purpose
    return classes;
  }

  // One run of the classes on `workers` threads; the assets in queue order.
  static std::vector<std::shared_ptr<TK_Asset>> run(const std::vector<const runtime::ClassInfo*>& classes,
                                                    unsigned workers, bool alpha, bool filtered,
                                                    const std::optional<std::string>& quality = std::nullopt) {
    // Without this the second of two runs would find the symbols already read by the first, and
    // reading them on workers would go untested.
    runtime::ArtSymbol::clearCache();
    PoolLoader loader(workers, filtered);
    std::vector<std::shared_ptr<TK_Asset>> assets;
    // Reading ahead belongs to the pooled run only; the serial run reads each symbol as it comes
    // to it.
    if (workers > 0) {
      std::vector<std::string> names;
      for (const auto* c : classes) names.push_back(c->qualifiedName);
      loader.rasteriser().preloadSymbols(names);
    }
    // Queueing returns the asset at once and load() fills it in, so the order here is the order of
    // the result.
    for (const auto* c : classes) assets.push_back(loader.renderFromClass(*c, alpha, quality));
    Reports reports(loader);
    // With false the whole run is over when load() returns, so the completion can be counted on
    // the next line without a frame passing.
    loader.load(false);
    EXPECT_EQ(reports.count("complete"), 1);
    // The shared pointers keep the assets when the loader goes, even after a later run has
    // replaced them in the store.
    return assets;
  }
};

}  // namespace

TEST_F(RasteriserPool, DrawsTheWholeArtLibraryAsTheMainThreadDoes) {
  struct Case {
    const char* what;
    bool alpha, filtered;
    std::optional<std::string> quality;
    // Set for the two filter cases, which therefore run on both roots; the other two run on the
    // fixtures alone. That makes 2 + 4 = 6 comparisons of a serial and a pooled run.
    bool wholeLibrary;  // else the fixtures only
  };
  const Case cases[] = {
      {"transparent, colour filter", true, true, std::nullopt, true},
      {"opaque, colour filter", false, true, std::nullopt, true},
      {"transparent, no filter", true, false, std::nullopt, false},
      {"low quality", true, true, std::string("low"), false},
  };
  for (const std::filesystem::path& root : {std::filesystem::path(RQ_SOURCE_DIR "/assets"),
                                           std::filesystem::path(RQ_FIXTURES_DIR)}) {
    auto classes = library(root);
    // An empty or wrong folder would make the loops below pass without comparing anything.
    ASSERT_GT(classes.size(), 5u) << root;
    for (const Case& c : cases) {
      if (!c.wholeLibrary && root != std::filesystem::path(RQ_FIXTURES_DIR)) continue;
      SCOPED_TRACE(root.string() + ": " + c.what);
      // Serial first, then pooled: the store check below expects the asset of the run that came
      // last under the name.
      auto serial = run(classes, 0, c.alpha, c.filtered, c.quality);
      auto pooled = run(classes, kWorkers, c.alpha, c.filtered, c.quality);
      ASSERT_EQ(serial.size(), pooled.size());
      for (std::size_t i = 0; i < serial.size(); ++i) {
        EXPECT_EQ(TK_BmdAssets::getAssetByName(classes[i]->qualifiedName), pooled[i]);  // the later run's
        EXPECT_TRUE(sameFrames(*serial[i], *pooled[i]));
      }
    }
  }
}

// State set on a clip by code is not in its symbol file, so the workers must be handed it along
// with the symbol. The changes cover the clip itself and its children.
TEST_F(RasteriserPool, TransformedClipsAndPartsDrawAsOnTheMainThread) {
  runtime::AssetPaths::setRootForTests(RQ_FIXTURES_DIR);
  using Change = void (*)(VectorClip&);
  const std::pair<const char*, Change> cases[] = {
      {"turned and scaled",
       [](VectorClip& c) {
         c.setRotation(33);
         c.setScaleX(1.7);
         c.setScaleY(0.6);
         c.setX(0.4);
       }},
      {"half transparent", [](VectorClip& c) { c.setAlpha(0.5); }},
      {"colour transform",
       [](VectorClip& c) {
         runtime::ColorTransform ct;
         ct.redMultiplier = 0.5;
         ct.blueOffset = 40;
         c.setColorTransform(ct);
       }},
      {"a part hidden, one faded, one filtered", [](VectorClip& c) {
         // The first child is taken for granted, while the other two are tested for, so a symbol
         // used here needs at least one child.
         c.getChildAt(0)->setAlpha(0.4);
         if (c.numChildren() > 1) c.getChildAt(1)->setFilters({tavik::TK_AdjustColor::getFilter(0, 0, -100)});
         if (c.numChildren() > 2) c.getChildAt(2)->setVisible(false);
       }}};
  for (const auto& [what, change] : cases) {
    SCOPED_TRACE(what);
    // Index 0 holds the main thread's assets and index 1 the pool's, in the same symbol order.
    std::vector<std::shared_ptr<TK_Asset>> drawn[2];
    for (unsigned workers : {0u, kWorkers}) {
      PoolLoader loader(workers);
      for (const char* symbol : {"RenderStroked", "TestFrames", "RenderClip4", "TestSingle"}) {
        // A new clip for each run, so that both start from the same state and the change is
        // applied once.
        auto clip = VectorClip::create(symbol);
        change(*clip);
        // The prefix keeps these assets from replacing those stored under the plain symbol names.
        drawn[workers ? 1 : 0].push_back(loader.renderFromMovieClip(clip, std::string("moved.") + symbol));
      }
      loader.load(false);
    }
    for (std::size_t i = 0; i < drawn[0].size(); ++i) EXPECT_TRUE(sameFrames(*drawn[0][i], *drawn[1][i]));
  }
}

TEST_F(RasteriserPool, FilesInQueueOrderWithOneReportEachAndOneCompletion) {
  runtime::AssetPaths::setRootForTests(RQ_FIXTURES_DIR);
  PoolLoader loader(kWorkers);
  const auto& square = TK_BmdAssets::getDefinition("RenderSquare");
  // Two entries under one name: both are drawn and get their frame, though the store can answer
  // with only one of them.
  auto first = loader.renderFromClass(square, true);
  loader.renderFromClass(TK_BmdAssets::getDefinition("RenderClip10"), true);
  auto later = loader.renderFromClass(square, true);  // the same name again: the store keeps this one
  loader.renderFromMovieClip(VectorClip::create("RenderClip4"), "order.clip");
  Reports reports(loader);
  // With true the run waits for the next enter-frame event, so nothing may be reported yet.
  loader.load(true);
  EXPECT_TRUE(reports.seen.empty());  // one frame later, as on the main thread
  runtime::EventDispatcher::broadcastEnterFrame();
  // Four queued entries make 25 percent each. The repeated name counts as an entry of its own, and
  // reports rise in queue order whichever worker finishes first.
  EXPECT_EQ(reports.seen, (std::vector<std::string>{"25", "50", "75", "100", "complete"}));
  EXPECT_EQ(TK_BmdAssets::getAssetByName("RenderSquare"), later);
  EXPECT_EQ(first->frames->size(), 1u);
  EXPECT_EQ(later->frames->size(), 1u);
  EXPECT_EQ(TK_BmdAssets::getAssetByName("RenderClip10")->frames->size(), 10u);
  EXPECT_EQ(TK_BmdAssets::getAssetByName("order.clip")->type, "bitmapClip");
  // One more frame shows that the run has let go of the event and does not complete twice.
  runtime::EventDispatcher::broadcastEnterFrame();
  EXPECT_EQ(reports.count("complete"), 1);
}

TEST_F(RasteriserPool, OtherDisplayObjectsAndTextAreDrawnOnTheMainThread) {
  runtime::AssetPaths::setRootForTests(RQ_FIXTURES_DIR);
  // Both helpers build a new clip on each call, since a display object changed for one run should
  // not be shared with the next.
  auto withShape = [] {
    auto clip = VectorClip::create("RenderSquare");
    auto shape = std::make_shared<runtime::Shape>();
    shape->graphics().beginFill(0x00FF00);
    shape->graphics().drawRect(10, -2, 6, 4);
    shape->graphics().endFill();
    clip->addChild(shape);
    return clip;
  };
  auto masked = [] {
    auto clip = VectorClip::create("RenderStroked");
    auto mask = std::make_shared<runtime::Shape>();
    mask->graphics().beginFill(0xFFFFFF);
    // The mask spans x -12 to 0 and y -12 to 12, so only what lies left of the origin stays
    // visible.
    mask->graphics().drawRect(-12, -12, 12, 24);
    mask->graphics().endFill();
    clip->setMask(mask);
    return clip;
  };
  // plan() describes a picture for the workers to draw. An empty result means it cannot be
  // described that way and has to be drawn on the main thread.
  EXPECT_FALSE(runtime::VectorRaster::plan(*withShape(), {}, 20, 20, true, 0).has_value());
  // Text needs the font machinery, which stays on the main thread: not read or drawn on workers.
  EXPECT_FALSE(runtime::VectorRaster::plan(*VectorClip::create("RenderText"), {}, 20, 20, true, 0).has_value());
  EXPECT_EQ(runtime::ArtSymbol::read("RenderText", runtime::ArtSymbol::fileOf("RenderText"), false), nullptr);
  auto holder = std::make_shared<runtime::Sprite>();  // a source's own mask is not drawn; its children's are
  holder->addChild(masked());
  EXPECT_FALSE(runtime::VectorRaster::plan(*holder, {}, 20, 20, true, 0).has_value());
  // The first index is the run, serial or pooled, and the second is the kind of source.
  std::shared_ptr<TK_Asset> drawn[2][3];
  for (unsigned workers : {0u, kWorkers}) {
    PoolLoader loader(workers);
    drawn[workers ? 1 : 0][0] = loader.renderFromMovieClip(withShape(), "shaped");
    drawn[workers ? 1 : 0][1] = loader.renderFromMovieClip(masked(), "masked");
    drawn[workers ? 1 : 0][2] = loader.renderFromClass(TK_BmdAssets::getDefinition("RenderText"), true);
    loader.load(false);
  }
  // Checked by number because the comparison below would also pass if both runs had lost the
  // shape.
  EXPECT_EQ(drawn[1][0]->frames->front()->rect.width, 21);  // the shape reaches x 16
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(sameFrames(*drawn[0][i], *drawn[1][i]));
}

TEST_F(RasteriserPool, ABrokenSymbolIsNamedAndTheRestDrawn) {
  runtime::AssetPaths::setRootForTests(RQ_FIXTURES_DIR);
  // Set up before the loader, so a line traced while queueing is caught as well as one traced
  // while drawing.
  TraceLog log;
  PoolLoader loader(kWorkers);
  loader.renderFromArray({&TK_BmdAssets::getDefinition("RenderSquare"), &TK_BmdAssets::getDefinition("TestBroken"),
                          &TK_BmdAssets::getDefinition("RenderClip4")},
                         true);
  Reports reports(loader);
  loader.load(false);
  EXPECT_EQ(log.mentioning("TestBroken"), 1);
  // Three were asked for but the broken one does not count towards the total, so the remaining two
  // report 50 and 100, and the run still completes.
  EXPECT_EQ(reports.seen, (std::vector<std::string>{"50", "100", "complete"}));
  EXPECT_EQ(TK_BmdAssets::getAssetByName("RenderClip4")->frames->size(), 4u);
}

TEST_F(RasteriserPool, DestroyFromAProgressHandlerEndsTheRun) {
  runtime::AssetPaths::setRootForTests(RQ_FIXTURES_DIR);
  for (bool preloader : {false, true}) {
    SCOPED_TRACE(preloader);
    PoolLoader loader(kWorkers);
    for (int i = 0; i < 6; ++i)
      loader.renderFromMovieClip(VectorClip::create("RenderClip10"), "stopped." + std::to_string(i));
    Reports reports(loader);
    // Added after the listener in Reports and relying on that one being called first: at the
    // second report two entries are already noted, so the loader is destroyed there and not at the
    // third.
    loader.addEventListener(TK_RenderEvent::RENDER_PROGRESS, runtime::EventListener::closure([&](runtime::Event&) {
                              if (reports.seen.size() == 2) loader.destroy();
                            }));
    loader.load(preloader);
    // The first frame starts the delayed run; the others give a late report or completion the
    // chance to show itself.
    for (int i = 0; i < 3; ++i) runtime::EventDispatcher::broadcastEnterFrame();
    EXPECT_EQ(reports.seen.size(), 2u);
    // An asset has its frames by the time its report is sent, so the second one is complete. The
    // last was never reached and stays in the store without frames.
    EXPECT_EQ(TK_BmdAssets::getAssetByName("stopped.1")->frames->size(), 10u);
    EXPECT_TRUE(TK_BmdAssets::getAssetByName("stopped.5")->frames->empty());
  }
}

TEST_F(RasteriserPool, ACompletionHandlerMayDeleteTheLoader) {
  runtime::AssetPaths::setRootForTests(RQ_FIXTURES_DIR);
  for (bool preloader : {false, true}) {
    // On the heap and owned by the handler below, which deletes it while its own event is still
    // being sent. Code that runs after the handler returns must therefore not touch the loader.
    auto* loader = new PoolLoader(kWorkers);
    loader->renderFromMovieClip(VectorClip::create("RenderClip4"), "deleted.clip");
    loader->renderFromMovieClip(VectorClip::create("RenderSquare"), "deleted.sprite");
    int completions = 0;
    loader->addEventListener(TK_RenderEvent::RENDER_COMPLETE, runtime::EventListener::closure([&](runtime::Event&) {
                               ++completions;
                               // The run is ended before the memory goes, so that no worker or
                               // frame listener is left pointing at the loader.
                               loader->destroy();
                               delete loader;
                             }));
    loader->load(preloader);
    // Needed to start the delayed run. After the immediate one, which has already deleted the
    // loader, it shows that no frame event still reaches it.
    for (int i = 0; i < 3; ++i) runtime::EventDispatcher::broadcastEnterFrame();
    EXPECT_EQ(completions, 1);
  }
}

TEST_F(RasteriserPool, ALoaderDestroyedWhileSymbolsAreReadAheadLeavesThemToLoad) {
  auto classes = library(RQ_SOURCE_DIR "/assets");
  ASSERT_GT(classes.size(), 5u);
  std::vector<std::string> names;
  for (const auto* c : classes) names.push_back(c->qualifiedName);
  // One worker is likely to have most of the list still waiting when the loader is destroyed; four
  // have several reads under way at once.
  for (unsigned workers : {1u, kWorkers}) {
    SCOPED_TRACE(workers);
    // With symbols already in the cache there would be nothing to read ahead, and nothing to
    // interrupt.
    runtime::ArtSymbol::clearCache();
    {
      PoolLoader loader(workers);
      loader.rasteriser().preloadSymbols(names);
      loader.rasteriser().preloadSymbols(names);  // asked twice: read once
      loader.renderFromClass(*classes.back(), true);  // may be read on the main thread
      loader.destroy();  // the readers stop; what they had read is dropped with them
    }
    // The first name in the read-ahead list and the last, so one from each end of the interrupted
    // work is loaded again from the start.
    auto serial = run({classes.front(), classes.back()}, 0, true, true);
    auto pooled = run({classes.front(), classes.back()}, workers, true, true);
    for (std::size_t i = 0; i < serial.size(); ++i) EXPECT_TRUE(sameFrames(*serial[i], *pooled[i]));
  }
}
