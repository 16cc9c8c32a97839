// Compositing cost of a 700 x 525 frame: 300 bitmaps of 70 x 70 px at mixed positions, 20 of
// them rotated, drawn as Bitmaps and as bitmap-filled Shapes (the engine's tiles and sprites),
// and the same frame through the GPU layer on SDL's software renderer: images of eight textures,
// and images of one atlas page (one batch of triangles).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "runtime/ArtSymbol.h"
#include "runtime/Bitmap.h"
#include "runtime/BitmapData.h"
#include "runtime/Shape.h"
#include "runtime/Sprite.h"
#include "runtime/Stage.h"
#include "runtime/gpu/GpuCanvas.h"
#include "runtime/gpu/GpuImage.h"
#include "runtime/gpu/GpuSprite.h"
#include "runtime/gpu/GpuStage.h"
#include "runtime/gpu/GpuTexture.h"
#include "runtime/gpu/GpuTextureAtlas.h"

using namespace runtime;

namespace {

constexpr int kObjects = 300;
constexpr int kRotated = 20;

std::vector<std::shared_ptr<BitmapData>> makeBitmaps() {
  std::vector<std::shared_ptr<BitmapData>> v;
  // Eight different pictures are made, and the variants deal them out by index modulo 8, so with
  // 300 objects pictures 0 to 3 are used 38 times and pictures 4 to 7 are used 37 times.
  for (int i = 0; i < 8; ++i) {
    auto b = std::make_shared<BitmapData>(70, 70, true, 0);
    // A disc-like tile: opaque middle, transparent corners.
    b->fillRect({10, 0, 50, 70}, 0xFF000000u | (0x304050u * (i + 1)));
    // The multiplier gives each tile its own colour. For i = 7 the product is 0x1028180, one bit
    // past the colour channels, so the alpha byte becomes 0xC1 instead of 0xC0.
    b->fillRect({0, 10, 70, 50}, 0xC0000000u | (0x205030u * (i + 1)));
    v.push_back(b);
  }
  return v;
}

// x and y are in stage pixels, degrees is the turn, and 0 means not turned.
struct Placement {
  double x, y, degrees;
};

// The same placements for every variant: half on whole pixels (tiles), half anywhere (moving
// objects), the first kRotated turned.
std::vector<Placement> placements() {
  // The fixed seed makes each call return the same list within a build, which is what lets the
  // variants' times be compared.
  std::mt19937 rng(7);
  // A tile is 70 px wide, so these bounds let at most half of it hang over an edge: at x = -35 it
  // covers -35 to 35, at x = 665 it covers 665 to 735.
  std::uniform_real_distribution<double> px(-35, 700 - 35), py(-35, 525 - 35);
  std::vector<Placement> out;
  for (int i = 0; i < kObjects; ++i) {
    double x = px(rng), y = py(rng);
    // Even indices are floored to whole pixels. The angles run from 7 degrees at i = 0 to 330 at i
    // = 19 and none is a multiple of 90, so each turned object is really drawn askew.
    out.push_back({i % 2 ? x : std::floor(x), i % 2 ? y : std::floor(y), i < kRotated ? 7.0 + i * 17 : 0});
  }
  return out;
}

// Calls make(i) once per object, in index order, so the turned objects are the first children of
// the layer.
template <class Make>
void fill(Stage& stage, Make make) {
  auto layer = std::make_shared<Sprite>();
  std::vector<Placement> where = placements();
  for (int i = 0; i < kObjects; ++i) {
    std::shared_ptr<DisplayObject> o = make(i);
    o->setX(where[i].x);
    o->setY(where[i].y);
    if (where[i].degrees != 0) o->setRotation(where[i].degrees);
    layer->addChild(o);
  }
  stage.addChild(layer);
}

template <class TextureOf>
void fillGpu(GpuStage& stage, TextureOf textureOf) {
  auto layer = std::make_shared<GpuSprite>();
  std::vector<Placement> where = placements();
  for (int i = 0; i < kObjects; ++i) {
    auto o = std::make_shared<GpuImage>(textureOf(i));
    o->setSmoothing(false);
    o->setX(where[i].x);
    o->setY(where[i].y);
    // The placements are in degrees but this call is given radians: 7 degrees becomes about 0.122.
    o->setRotation(where[i].degrees * M_PI / 180);
    layer->addChild(o);
  }
  stage.addChild(layer);
}

// The canvas is created before the loop, so its set-up is not timed, while the clear and the
// one-pixel read-back are part of each measured frame.
void renderGpu(benchmark::State& state, GpuStage& stage) {
  GpuCanvas canvas(700, 525);
  for (auto _ : state) {
    canvas.clear(0xFF000000);
    stage.render(canvas);
    benchmark::DoNotOptimize(canvas.getPixel32(350, 262));  // waits for the drawing
  }
  // A rate counter is divided by the measured time: 500 frames in 4 s show as 125.
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_Bitmaps(benchmark::State& state) {
  auto stage = std::make_shared<Stage>();
  auto bitmaps = makeBitmaps();
  // The bitmaps are shared between objects, and the whole scene is built before the timed loop,
  // which only renders it.
  fill(*stage, [&](int i) { return std::make_shared<Bitmap>(bitmaps[i % bitmaps.size()]); });
  for (auto _ : state) benchmark::DoNotOptimize(stage->render());
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Bitmaps)->Unit(benchmark::kMillisecond);

void BM_BitmapFilledShapes(benchmark::State& state) {
  auto stage = std::make_shared<Stage>();
  auto bitmaps = makeBitmaps();
  fill(*stage, [&](int i) {
    auto s = std::make_shared<Shape>();
    s->graphics().beginBitmapFill(bitmaps[i % bitmaps.size()], nullptr, false, false);
    // The rectangle has the bitmap's own size, so the non-repeating fill shows the picture once
    // and covers the same area as in BM_Bitmaps.
    s->graphics().drawRect(0, 0, 70, 70);
    s->graphics().endFill();
    return s;
  });
  for (auto _ : state) benchmark::DoNotOptimize(stage->render());
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BitmapFilledShapes)->Unit(benchmark::kMillisecond);

void BM_GpuImages(benchmark::State& state) {
  auto stage = std::make_shared<GpuStage>(700, 525);
  std::vector<std::shared_ptr<GpuTexture>> textures;
  for (const auto& b : makeBitmaps()) textures.push_back(GpuTexture::fromBitmapData(*b));
  // Neighbours in the layer never share a texture (image 7 takes texture 7, image 8 takes texture
  // 0 again), so the texture changes at each image, unlike in the atlas variant.
  fillGpu(*stage, [&](int i) { return textures[static_cast<std::size_t>(i) % textures.size()]; });
  renderGpu(state, *stage);
}
BENCHMARK(BM_GpuImages)->Unit(benchmark::kMillisecond);

void BM_GpuAtlasImages(benchmark::State& state) {
  // The eight bitmaps side by side in one 1024 x 128 page.
  BitmapData page(1024, 128, true, 0);
  std::string xml = "<TextureAtlas>";
  auto bitmaps = makeBitmaps();
  for (std::size_t i = 0; i < bitmaps.size(); ++i) {
    // The offset sits on a child of the drawn sprite, so it counts as part of the drawn content
    // and does not depend on how draw treats its argument's own position.
    auto holder = std::make_shared<Sprite>();
    auto b = std::make_shared<Bitmap>(bitmaps[i]);
    // A step of 72 leaves 2 px between the 70 px tiles; the last one spans 504 to 574, well within
    // the page. The x written to the XML below must use the same step.
    b->setX(static_cast<double>(i) * 72);
    holder->addChild(b);
    page.draw(*holder);
    xml += "<SubTexture name=\"tile" + std::to_string(i) + "\" x=\"" + std::to_string(i * 72) +
           "\" y=\"0\" width=\"70\" height=\"70\"/>";
  }
  xml += "</TextureAtlas>";
  auto atlas = GpuTextureAtlas::fromText(GpuTexture::fromBitmapData(page), xml);
  auto tiles = atlas->getTextures("tile");
  auto stage = std::make_shared<GpuStage>(700, 525);
  // The list must not be empty, since its size is the divisor here.
  fillGpu(*stage, [&](int i) { return tiles[static_cast<std::size_t>(i) % tiles.size()]; });
  renderGpu(state, *stage);
}
BENCHMARK(BM_GpuAtlasImages)->Unit(benchmark::kMillisecond);

}  // namespace

// Reading an art symbol of N one-rectangle frames: the cost per frame stays flat as N grows.
void BM_ReadFrames(benchmark::State& state) {
  std::string svg = "<svg xmlns='http://www.w3.org/2000/svg' viewBox='-10 -10 20 20'>";
  // Widths cycle through 1 to 9 (i = 8 gives 9, i = 9 gives 1), so consecutive frames differ while
  // each stays a single small rectangle inside the view box.
  for (int i = 1; i <= state.range(0); ++i)
    svg += "<g id='f" + std::to_string(i) + "'><rect x='-5' y='-5' width='" + std::to_string(1 + i % 9) +
           "' height='4' fill='#f00'/></g>";
  svg += "</svg>";
  for (auto _ : state) benchmark::DoNotOptimize(ArtSymbol::parse("Frames", svg, "bench"));
  // Counting frames as items reports frames per second, which should stay about level across the
  // sizes if the cost per frame is flat.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
// Each size is four times the one before, so linear reading takes about 4 times as long per step,
// where quadratic reading would take about 16 times.
BENCHMARK(BM_ReadFrames)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
