// The world's streaming costs: composing the ground of a 12-room level (4 x 3 rooms, about 500
// tiles) in each composing mode, and the camera's tick (its rectangles, the tiles camera, the
// objects camera and the layers' redraw) while it scrolls across that level with its 48 crates.
// Targets: compose under 3 ms, camera tick under 50 us.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "runtime/ClassRegistry.h"
#include "runtime/Stage.h"
#include "tavik_common/BenchWorld.h"
#include "tavik/platform/camera/TK_Camera.h"
#include "tavik/platform/constatns/TK_CameraMode.h"
#include "tavik/platform/constatns/TK_GlobalConstants.h"
#include "tavik/platform/constatns/TK_LayerType.h"
#include "tavik/platform/constatns/TK_SpriteType.h"
#include "tavik/platform/constatns/TK_TilesComposing.h"
#include "tavik/platform/camera/TK_TilesCamera.h"
#include "tavik/platform/core/TK_Core.h"
#include "tavik/platform/data/TK_CellBounds.h"
#include "tavik/platform/core/TK_Game.h"
#include "tavik/platform/data/TK_MapOptions.h"
#include "tavik/platform/data/TK_PhysicOptions.h"
#include "tavik/platform/map/TK_Map.h"
#include "tavik/platform/map/TK_Material.h"
#include "tavik/platform/map/TK_Room.h"
#include "tavik/platform/map/TK_Tile.h"
#include "tavik/platform/objects/TK_PhysicObject.h"
#include "tavik/platform/textures/TK_BmdAssets.h"
#include "tavik/platform/utils/TK_Definitions.h"

namespace {

using namespace tavik;

using bench_world::addPicture;
using bench_world::Crate;

class BenchCore : public TK_Core {
  void registerAssets() override {
    createLayer("Background", TK_LayerType::BACKGROUND);
    createLayer("Ground_Back", TK_LayerType::MATERIAL, true, true);
    createLayer("Dynamic_Back", TK_LayerType::OBJECTS, true);
    createLayer("Ground_Front", TK_LayerType::MATERIAL, true);
    createLayer("Dynamic_Front", TK_LayerType::OBJECTS, true);
    auto ground = std::make_unique<TK_Material>("Ground", "C", true);
    auto back = std::make_unique<TK_Material>("GroundBack", "D", false);
    for (std::uint32_t s = 1; s < 35; ++s) {
      ground->addTiles(s, {"Bench_Ground_a", "Bench_Ground_b"});
      back->addTiles(s, {"Bench_Ground_a"});
    }
    registerMaterial(std::move(ground), "Ground_Front");
    registerMaterial(std::move(back), "Ground_Back");
  }
};

// 4 x 3 rooms: in each, walls at the sides, a floor with a step and slopes, a ledge with a
// ramp, back ground behind part of it (about 42 tiles) and 4 crates.
std::string makeLevel() {
  std::string doc = "<map cols=\"4\" rows=\"3\" commonBackground=\"None\"><settings levelTime=\"60\"/>";
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 3; ++r) {
      doc += "<room col=\"" + std::to_string(c) + "\" row=\"" + std::to_string(r) + "\" background=\"None\"" +
             (c == 0 && r == 0 ? " selected=\"1\"" : "") + "><tiles>";
      doc += "<row string=\"Cba Cba Cba * * * * Cba Cba Cba \"/>";
      doc += "<row string=\"Cba * * * * * * * * Cba \"/>";
      doc += "<row string=\"Cba * Cga Cba Cba Cha * * * Cba \"/>";
      doc += "<row string=\"* * * Dba Dba * Cga Cba Cba * \"/>";
      doc += "<row string=\"* * * * * * Dba Dba Dba * \"/>";
      doc += "<row string=\"Cba Csa Cta * * Cga Cba Cba Cba Cba \"/>";
      doc += "<row string=\"Cba Cba Cba Cba Cba Cba Cba Cba Cba Cba \"/>";
      doc += "</tiles><layers><layer name=\"Dynamic_Front\" type=\"objects\">";
      for (int i = 0; i < 4; ++i)
        doc += "<object className=\"Crate\" type=\"physic_object\"><position x=\"" + std::to_string(140 + i * 140) +
               "\" y=\"300\"/></object>";
      doc += "</layer></layers></room>";
    }
  return doc + "</map>";
}

struct World {
  explicit World(std::int32_t composing) {
    TK_GlobalConstants::STAGE = stage.get();
    addPicture("Bench_Ground_a", 70, 70);
    addPicture("Bench_Ground_b", 70, 70);
    if (!runtime::ClassRegistry::instance().findQualified("bench.Crate"))
      TK_Definitions::registerDefinition(runtime::ClassRegistry::instance().add(
          TK_GameObject::classInfo<Crate>("bench.Crate", TK_PhysicObject::QUALIFIED_NAME)));
    auto options = bench_world::gameMapOptions();
    options->tilesComposing = composing;
    options->cameraMode = TK_CameraMode::FREE_SCROLL;
    game = TK_View::construct<TK_Game>();
    auto c = std::make_unique<BenchCore>();
    core = c.get();
    game->create(std::move(c), std::move(options), std::make_unique<TK_PhysicOptions>(0, 980, 10, 10, 1.0 / 45));
    core->camera->physicRect = runtime::Rectangle{-50, -18, 800, 525};
    game->openDocument(makeLevel(), "bench");
  }
  ~World() {
    game->clear();
    game.reset();
    TK_GlobalConstants::STAGE = nullptr;
  }
  std::shared_ptr<runtime::Stage> stage = std::make_shared<runtime::Stage>();
  ViewPtr<TK_Game> game;
  TK_Core* core = nullptr;
};

// The map's whole tile physics built again; the earlier bodies are released outside the timing.
void ComposeLevel(benchmark::State& state) {
  World world(static_cast<std::int32_t>(state.range(0)));
  TK_Map& map = *world.core->map;
  std::size_t bodies = 0;
  for (auto _ : state) {
    state.PauseTiming();
    for (auto& column : map.rooms)
      for (TK_Room* room : column) {
        room->clearPhysic();
        room->created = false;
      }
    state.ResumeTiming();
    map.createMapPhysic();
  }
  std::vector<const void*> seen;
  for (auto& column : map.rooms)
    for (TK_Room* room : column)
      for (auto& cells : room->tiles)
        for (auto& stack : cells)
          for (TK_Tile* tile : stack)
            if (tile->hasBody && tile->body && std::find(seen.begin(), seen.end(), tile->body) == seen.end())
              seen.push_back(tile->body);
  bodies = seen.size();
  state.counters["bodies"] = static_cast<double>(bodies);
}
BENCHMARK(ComposeLevel)
    ->Arg(TK_TilesComposing::BY_ROOMS)
    ->Arg(TK_TilesComposing::VERTICAL)
    ->Arg(TK_TilesComposing::HORISONTAL)
    ->Arg(TK_TilesComposing::ALL_MAP)
    ->ArgName("mode")
    ->Unit(benchmark::kMicrosecond);

// 1,000 camera ticks scrolling along the rows of rooms, down at the ends (a snake path of
// 7,280 px, about 7 px a tick). No physics step: the camera's own work only.
void CameraTicks(benchmark::State& state) {
  World world(TK_TilesComposing::HORISONTAL);
  TK_Camera& camera = *world.core->camera;
  std::vector<std::pair<double, double>> path;
  const double span = 3 * 700.0, drop = 490.0, length = 3 * span + 2 * drop;
  for (int i = 0; i < 1000; ++i) {
    double d = length * i / 1000, x = 0, y = 0;
    for (int row = 0; row < 3; ++row, d -= span + drop) {
      if (d <= span) {
        x = row % 2 ? span - d : d;
        y = row * drop;
        break;
      }
      if (d <= span + drop) {
        x = row % 2 ? 0 : span;
        y = row * drop + (d - span);
        break;
      }
    }
    path.emplace_back(x, y);
  }
  std::size_t i = 0;
  int passes = 0;
  std::int32_t lastFirst = -1, lastFirstRow = -1;
  for (auto _ : state) {
    const auto& [x, y] = path[i++ % path.size()];
    camera.moveTo(x, y);
    camera.update();
    const TK_CellBounds& cells = camera.tilesCamera->cellRange();
    if (cells.firstCol != lastFirst || cells.firstRow != lastFirstRow) ++passes;
    lastFirst = cells.firstCol;
    lastFirstRow = cells.firstRow;
  }
  state.counters["tilePasses"] = passes;
  state.counters["shownObjects"] = static_cast<double>(world.game->dynamicObjects.length() + world.game->staticObjects.length());
}
BENCHMARK(CameraTicks)->Iterations(1000)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

// A level's first tick: the forced tiles pass over the start room with its objects shown.
void ForcedTick(benchmark::State& state) {
  World world(TK_TilesComposing::HORISONTAL);
  TK_Camera& camera = *world.core->camera;
  for (auto _ : state) camera.update(true);
}
BENCHMARK(ForcedTick)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
