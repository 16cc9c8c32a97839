// Compositing cost of a 700 x 525 frame: 300 bitmaps of 70 x 70 px at mixed positions, 20 of
// them rotated, drawn as Bitmaps and as bitmap-filled Shapes (the engine's tiles and sprites).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>

#include "runtime/ArtSymbol.h"
#include "runtime/Bitmap.h"
#include "runtime/BitmapData.h"
#include "runtime/Shape.h"
#include "runtime/Sprite.h"
#include "runtime/Stage.h"

using namespace runtime;

namespace {

constexpr int kObjects = 300;
constexpr int kRotated = 20;

std::vector<std::shared_ptr<BitmapData>> makeBitmaps() {
  std::vector<std::shared_ptr<BitmapData>> v;
  for (int i = 0; i < 8; ++i) {
    auto b = std::make_shared<BitmapData>(70, 70, true, 0);
    // A disc-like tile: opaque middle, transparent corners.
    b->fillRect({10, 0, 50, 70}, 0xFF000000u | (0x304050u * (i + 1)));
    b->fillRect({0, 10, 70, 50}, 0xC0000000u | (0x205030u * (i + 1)));
    v.push_back(b);
  }
  return v;
}

template <class Make>
void fill(Stage& stage, Make make) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> px(-35, 700 - 35), py(-35, 525 - 35);
  auto layer = std::make_shared<Sprite>();
  for (int i = 0; i < kObjects; ++i) {
    std::shared_ptr<DisplayObject> o = make(i);
    // Half on whole pixels (tiles), half anywhere (moving objects).
    double x = px(rng), y = py(rng);
    o->setX(i % 2 ? x : std::floor(x));
    o->setY(i % 2 ? y : std::floor(y));
    if (i < kRotated) o->setRotation(7.0 + i * 17);
    layer->addChild(o);
  }
  stage.addChild(layer);
}

void BM_Bitmaps(benchmark::State& state) {
  auto stage = std::make_shared<Stage>();
  auto bitmaps = makeBitmaps();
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
    s->graphics().drawRect(0, 0, 70, 70);
    s->graphics().endFill();
    return s;
  });
  for (auto _ : state) benchmark::DoNotOptimize(stage->render());
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BitmapFilledShapes)->Unit(benchmark::kMillisecond);

}  // namespace

// Reading an art symbol of N one-rectangle frames: the cost per frame stays flat as N grows.
void BM_ReadFrames(benchmark::State& state) {
  std::string svg = "<svg xmlns='http://www.w3.org/2000/svg' viewBox='-10 -10 20 20'>";
  for (int i = 1; i <= state.range(0); ++i)
    svg += "<g id='f" + std::to_string(i) + "'><rect x='-5' y='-5' width='" + std::to_string(1 + i % 9) +
           "' height='4' fill='#f00'/></g>";
  svg += "</svg>";
  for (auto _ : state) benchmark::DoNotOptimize(ArtSymbol::parse("Frames", svg, "bench"));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReadFrames)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
