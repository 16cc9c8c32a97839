// The game's tick on a loaded level of 12 rooms (4 x 3 in a 6 x 5 grid, walled by the wall
// builder), headless and without rendering, in thread CPU time:
//   tick_us    10,000 ticks of the game object (input, physics, objects, cameras, tweener,
//              clips, clock), the hero standing: the bodies in the space stay the same;
//   step_us    10,000 bare physics steps of the same bodies, from the same state, in the same run;
//   ratio      tick_us / step_us. Target: at most 1.3;
//   moving_us  10,000 ticks while the hero rolls back and forth across its row of rooms (the
//              cameras stream rooms and objects in and out).
#include <benchmark/benchmark.h>

#include <ctime>
#include <cstdlib>
#include <memory>
#include <string>

#include "physics/Space.h"
#include "runtime/AssetPaths.h"
#include "runtime/BitmapData.h"
#include "runtime/Clock.h"
#include "runtime/Log.h"
#include "runtime/Stage.h"
#include "script/Core.h"
#include "script/assets/Assets.h"
#include "script/gameplay/Game.h"
#include "script/gameplay/MapOptions.h"
#include "script/gameplay/PhysicOptions.h"
#include "script/main/GameClasses.h"
#include "script/objects/characters/Hero.h"

#include "tavik/platform/constatns/TK_GlobalConstants.h"
#include "tavik/platform/constatns/TK_SpriteType.h"
#include "tavik/platform/textures/TK_BmdAssets.h"

namespace {

const int kTicks = std::getenv("RQ_TICKS") ? std::atoi(std::getenv("RQ_TICKS")) : 10000;

// Every picture of the rendered lists as a plain 70 x 70 frame: the art is not what is measured.
void filePictures() {
  auto file = [](std::string_view name) {
    if (tavik::TK_BmdAssets::content().count(std::string(name))) return;
    auto asset = std::make_shared<tavik::TK_Asset>(std::string(name), tavik::TK_SpriteType::BITMAP_SPRITE);
    asset->frames->push_back(std::make_shared<tavik::TK_BmdTexture>(
        std::make_shared<runtime::BitmapData>(70, 70, true, 0xFF8A6A3Au), runtime::Rectangle{0, 0, 70, 70}));
    tavik::TK_BmdAssets::addAsset(asset);
  };
  for (auto name : script::Assets::BMD_ASSETS) file(name);
  for (auto name : script::Assets::GAME_ASSETS) file(name);
  for (auto name : script::Assets::BACKGROUNDS) file(name);
  for (auto name : script::Assets::NO_BORDER_ASSETS) file(name);
}

std::string object(const std::string& cls, int x, int y) {
  return "<object className=\"" + cls + "\" type=\"physic_object\"><position x=\"" + std::to_string(x) + "\" y=\"" +
         std::to_string(y) + "\"/></object>";
}

// Rooms (1..4, 1..3) of the game's density (five objects a room): a floor, two ledges, a box, a
// spike ball, two stars and a chest each; the hero starts in room (1, 1) and the exit waits in
// room (4, 1).
std::string twelveRooms() {
  std::string s = "<map cols=\"6\" rows=\"5\" commonBackground=\"GameBackground\"><settings levelTime=\"95\"/>";
  for (int row = 1; row <= 3; ++row) {
    for (int col = 1; col <= 4; ++col) {
      bool start = col == 1 && row == 1;
      s += "<room background=\"None\" col=\"" + std::to_string(col) + "\" row=\"" + std::to_string(row) +
           "\" selected=\"" + (start ? "1" : "0") + "\"><tiles>";
      // Ten cells a row; the outer rooms close their sides with a column of ground.
      for (int r = 0; r < 7; ++r) {
        std::string cells[10];
        for (int c = 0; c < 10; ++c) {
          bool ground = r == 6 || (r == 2 && c >= 2 && c <= 4) || (r == 4 && c >= 6 && c <= 8) ||
                        (col == 1 && c == 0) || (col == 4 && c == 9);
          cells[c] = ground ? "Cba" : "*";
        }
        s += "<row string=\"";
        for (const std::string& cell : cells) s += cell + " ";
        s += "\"/>";
      }
      s += "</tiles><layers><layer name=\"Dynamic_Back\" type=\"objects\">" + object("Star", 250, 390) +
           object("Star", 520, 250) + "</layer><layer name=\"Dynamic_Front\" type=\"objects\">" + object("Box", 400, 390) +
           object("Chest", 150, 110) + object("SpikeBall", 560, 320);
      if (start) s += object("Hero", 100, 391);
      if (col == 4 && row == 1) s += "</layer><layer name=\"Dynamic_Back\" type=\"objects\">" + object("Exit", 600, 370);
      s += "</layer></layers></room>";
    }
  }
  return s + "</map>";
}

struct World {
  World() {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    script::GameClasses::install();
    runtime::AssetPaths::setRootForTests(RQ_SOURCE_DIR "/assets");
    runtime::Clock::useVirtualTime();
    filePictures();
    runtime::setTraceSink([](std::string_view) {});
    stage = std::make_shared<runtime::Stage>();
    tavik::TK_GlobalConstants::STAGE = stage.get();
    game = tavik::TK_View::construct<script::Game>();
    game->create(std::make_unique<script::Core>(), std::make_unique<script::MapOptions>(),
                 std::make_unique<script::PhysicOptions>());
    stage->addChild(game->bmdView);
    document = twelveRooms();
  }
  ~World() {
    game->clear();
    stage->removeChildren();
    game.reset();
    tavik::TK_GlobalConstants::STAGE = nullptr;
  }
  void open() {
    game->openLevel(document, 1);
    game->startGame();
  }

  std::shared_ptr<runtime::Stage> stage;
  tavik::ViewPtr<script::Game> game;
  std::string document;
};

// CPU time of this thread, in microseconds.
double cpuMicros() {
  timespec t{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

void BM_GameTickBesideBarePhysicsStep(benchmark::State& state) {
  World world;
  double tickUs = 0, stepUs = 0, movingUs = 0;
  std::size_t bodies = 0;
  for (auto _ : state) {
    script::Game& game = *world.game;
    auto settle = [&] {
      world.open();
      for (int i = 0; i < 60; ++i) game.tick();  // the hero and the boxes come to rest
    };
    auto heroAt = [&] {
      script::Hero* hero = script::Hero::getInstance();
      return hero ? std::to_string(static_cast<int>(hero->x())) + "," + std::to_string(static_cast<int>(hero->y())) : "";
    };
    settle();
    bodies = game.physicSpace().bodies().size();
    double t0 = cpuMicros();
    for (int i = 0; i < kTicks; ++i) game.tick();
    tickUs = (cpuMicros() - t0) / kTicks;

    settle();
    physics::Space& space = game.physicSpace();
    const double dt = game.physicOptions()->deltaTime;
    t0 = cpuMicros();
    for (int i = 0; i < kTicks; ++i) space.step(dt);
    stepUs = (cpuMicros() - t0) / kTicks;

    settle();
    t0 = cpuMicros();
    for (int i = 0; i < kTicks; ++i) {
      bool right = (i / 600) % 2 == 0;
      game.rightKey = right;
      game.leftKey = !right;
      game.tick();
    }
    movingUs = (cpuMicros() - t0) / kTicks;
    state.SetLabel("hero at " + heroAt() + " after the moving run");
    game.rightKey = game.leftKey = false;
  }
  state.counters["tick_us"] = tickUs;
  state.counters["step_us"] = stepUs;
  state.counters["ratio"] = stepUs > 0 ? tickUs / stepUs : 0;
  state.counters["moving_us"] = movingUs;
  state.counters["bodies"] = static_cast<double>(bodies);
}
BENCHMARK(BM_GameTickBesideBarePhysicsStep)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
