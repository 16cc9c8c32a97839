// Ten bone-animated enemies on a 700 x 525 stage (three walking spiders, two hanging spiders,
// three spitters, two spikes) from the game's documents and pictures: one tick of their clip
// controller and the frame composited, on the bitmap path. Compare with display_bench's
// BM_Bitmaps, the 300-sprite frame. Set ROLLQUEST_ASSETS to use another assets folder.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "BoneSheet.h"
#include "runtime/AssetPaths.h"
#include "runtime/Stage.h"
#include "tavik/platform/display/TK_ClipController.h"
#include "tavik/platform/display/views/TK_TavikClip.h"
#include "tavik/platform/display/views/TK_ViewContainer.h"

namespace {

struct Enemy {
  const char* animation;
  int x, y;
  std::uint32_t state;
};

// Spread over the screen as a level puts them: walkers on floors, hangers under ceilings.
const Enemy kEnemies[] = {{"spider", 110, 420, 1},     {"spider", 330, 420, 1},     {"spider", 560, 280, 2},
                          {"spiderOnWeb", 200, 150, 1}, {"spiderOnWeb", 470, 130, 2}, {"spitter", 620, 440, 2},
                          {"spitter", 60, 260, 1},      {"spitter", 400, 60, 5},      {"spike", 250, 290, 1},
                          {"spike", 640, 120, 1}};

void BM_TenBoneEnemies(benchmark::State& state) {
  std::vector<std::string> names = {"spider", "spiderOnWeb", "spitter", "spike"};
  bone_sheet::readDocuments(runtime::AssetPaths::root() / "animations", names);
  bone_sheet::renderBoneArt(names);
  auto stage = std::make_shared<runtime::Stage>();
  tavik::TK_ViewContainer* root = tavik::TK_ViewContainer::create();
  stage->addChild(root->bmdContainer);
  auto* controller = new tavik::TK_ClipController(root);
  for (const Enemy& e : kEnemies) {
    tavik::TK_TavikClip* clip = root->createTavikClip(e.animation, true, e.x, e.y);
    clip->setCurrentState(e.state);
  }
  for (auto _ : state) {
    controller->update();
    benchmark::DoNotOptimize(stage->render());
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  controller->dispose();
  delete controller;
  root->removeAll(true);
  root->dispose();
}
BENCHMARK(BM_TenBoneEnemies)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
