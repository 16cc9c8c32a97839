// Loading a level: a 15-room document of about 300 tiles and 90 objects read, checked and built
// into the core (the previous level closed first), as the game opens a level.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "runtime/ClassRegistry.h"
#include "runtime/Log.h"
#include "runtime/Stage.h"
#include "tavik_common/BenchWorld.h"
#include "tavik/platform/constatns/TK_GlobalConstants.h"
#include "tavik/platform/constatns/TK_LayerType.h"
#include "tavik/platform/constatns/TK_SpriteType.h"
#include "tavik/platform/core/TK_Core.h"
#include "tavik/platform/core/TK_Game.h"
#include "tavik/platform/data/TK_MapOptions.h"
#include "tavik/platform/data/TK_PhysicOptions.h"
#include "tavik/platform/map/TK_Material.h"
#include "tavik/platform/objects/TK_PhysicObject.h"
#include "tavik/platform/textures/TK_BmdAssets.h"
#include "tavik/platform/utils/TK_Definitions.h"

namespace {

using namespace tavik;

using bench_world::addPicture;

// The shared crate with the two level variables the documents set.
class Crate : public bench_world::Crate {
 public:
  // Written through the table in setProperty: makeLevel gives each crate heavy as 1, and speed as
  // 0, 10, 20 or 30 by its place in the room.
  bool heavy = false;
  std::int32_t speed = 0;
  // The table of member pointers is built once, on the first call, and serves every crate. A name
  // it holds is answered with the table's own result, even when that is false; an empty result
  // hands the name on to TK_PhysicObject.
  bool setProperty(std::string_view name, const PropertyValue& value) override {
    static const PropertyTable<Crate> table{{"heavy", &Crate::heavy}, {"speed", &Crate::speed}};
    if (auto stored = table.set(*this, name, value)) return *stored;
    return TK_PhysicObject::setProperty(name, value);
  }
};

// The layers and the one material that makeLevel's document refers to by name: its objects go to
// Dynamic_Front and Static_Back, and its tile codes all start with the material's letter, C. A
// rename here has to be made there too.
class BenchCore : public TK_Core {
  void registerAssets() override {
    createLayer("Ground", TK_LayerType::MATERIAL, true, true);
    createLayer("Static_Back", TK_LayerType::SPRITES, true);
    createLayer("Dynamic_Back", TK_LayerType::OBJECTS, true);
    createLayer("Dynamic_Front", TK_LayerType::OBJECTS, true);
    auto ground = std::make_unique<TK_Material>("Ground", "C", true);
    // Fills numbers 1 to 34, each with the same two pictures, which LoadLevel files before it
    // creates the game.
    for (std::uint32_t s = 1; s < 35; ++s) ground->addTiles(s, {"Bench_Ground_a", "Bench_Ground_b"});
    registerMaterial(std::move(ground), "Ground");
  }
};

// 5 x 3 rooms; each room 20 tiles (a floor and a ledge of slopes) and 6 objects: 4 crates with
// two variables, two of them jointed, and 2 bushes.
std::string makeLevel() {
  // The cols and rows written here have to agree with the bounds of the two loops below.
  std::string doc = "<map cols=\"5\" rows=\"3\" commonBackground=\"None\"><settings levelTime=\"60\"/>";
  // Runs on across rooms, so ids are unique in the whole document; each room takes six, four for
  // crates and then two for bushes.
  int id = 1;
  for (int c = 0; c < 5; ++c)
    for (int r = 0; r < 3; ++r) {
      doc += "<room col=\"" + std::to_string(c) + "\" row=\"" + std::to_string(r) + "\" background=\"None\"" +
             (c == 0 && r == 0 ? " selected=\"1\"" : "") + "><tiles>";
      doc += "<row string=\"* * * * * * * * * * \"/><row string=\"* * * * * * * * * * \"/>";
      // The seven rows of ten cells match gameMapOptions. The filled cells number 4 + 3 + 10 + 2 =
      // 19, and the cell Cba-Cbb names two tiles, which makes 20.
      doc += "<row string=\"* * Cga Cba Cba Cha * * * * \"/><row string=\"* * * * * * Cba Cba Cba * \"/>";
      doc += "<row string=\"* * * * * * * * * * \"/><row string=\"Csa Cta Cba-Cbb Cba Cba Cba Cba Cba Cba Cba \"/>";
      doc += "<row string=\"Cba Cba * * * * * * * * \"/></tiles><layers><layer name=\"Dynamic_Front\" type=\"objects\">";
      for (int i = 0; i < 4; ++i) {
        int me = id++;
        doc += "<object className=\"Crate\" type=\"physic_object\" id=\"" + std::to_string(me) + "\"><position x=\"" +
               std::to_string(100 + i * 140) + "\" y=\"300\" rotation=\"0\"/><flip horisontal=\"" +
               std::to_string(i % 2) + "\"/><variables><variable name=\"heavy\" type=\"boolean\" value=\"1\"/>"
               "<variable name=\"speed\" type=\"number\" value=\"" + std::to_string(i * 10) + "\"/></variables>";
        if (i < 2) {
          // Both crates of a pair must get the same joint id. As a room uses six ids, its first
          // crate is always odd, and integer division joins it to the next: in the second room,
          // ids 7 and 8 both give joint 4, and each names the other as objectID.
          int joint = (me + 1) / 2;
          doc += "<joints><joint id=\"" + std::to_string(joint) + "\" objectID=\"" + std::to_string(i == 0 ? me + 1 : me - 1) +
                 "\" name=\"\" sync=\"0\"/></joints>";
        }
        doc += "</object>";
      }
      doc += "</layer><layer name=\"Static_Back\" type=\"sprites\">";
      for (int i = 0; i < 2; ++i) {
        doc += "<object className=\"Bench_Bush\" type=\"sprite_object\" id=\"" + std::to_string(id++) +
               "\" smoothing=\"0\"><position x=\"" + std::to_string(200 + i * 300) +
               "\" y=\"330\" rotation=\"0\"/><dimensions exactSize=\"0\" scaleX=\"100\" scaleY=\"100\" width=\"60\" "
               "height=\"40\"/><flip horisontal=\"0\" vertical=\"0\"/></object>";
      }
      doc += "</layer></layers></room>";
    }
  return doc + "</map>";
}

// Pictures, the crate class, the game and the document text are prepared before the loop, so only
// openDocument is timed. The first pass has no earlier level to close; the later ones do.
void LoadLevel(benchmark::State& state) {
  auto stage = std::make_shared<runtime::Stage>();
  TK_GlobalConstants::STAGE = stage.get();
  addPicture("Bench_Ground_a", 70, 70);
  addPicture("Bench_Ground_b", 70, 70);
  addPicture("Bench_Bush", 60, 40);
  const runtime::ClassInfo& crate =
      runtime::ClassRegistry::instance().add(TK_GameObject::classInfo<Crate>("bench.Crate", TK_PhysicObject::QUALIFIED_NAME));
  TK_Definitions::registerDefinition(crate);

  ViewPtr<TK_Game> game = TK_View::construct<TK_Game>();
  game->create(std::make_unique<BenchCore>(), bench_world::gameMapOptions(),
               std::make_unique<TK_PhysicOptions>(0, 980, 10, 10, 1.0 / 45));
  std::string level = makeLevel();
  for (auto _ : state) game->openDocument(level, "bench");
  // Fixed figures, not counted from the map: 15 rooms of 20 tiles and 6 objects. They need
  // changing by hand along with makeLevel.
  state.counters["tiles"] = 300;
  state.counters["objects"] = 90;
  // The game goes while STAGE still points to a live stage; the pointer is then cleared before the
  // local stage is released, so it isn't left dangling.
  game->clear();
  game.reset();
  TK_GlobalConstants::STAGE = nullptr;
}
BENCHMARK(LoadLevel)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
