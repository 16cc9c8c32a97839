#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "physics/Shape.h"
#include "physics/Space.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Log.h"
#include "runtime/Stage.h"
#include "script/assets/ObjectClasses.h"
#include "script/constants/CallbackTypes.h"
#include "script/constants/Friction.h"
#include "script/gameplay/MapOptions.h"
#include "script/gameplay/PhysicOptions.h"
#include "script/objects/ObjectArt.h"
#include "script/objects/base/LevelObject.h"
#include "script/objects/characters/Hero.h"
#include "script/objects/characters/Monster.h"
#include "tavik/display/BitmapFixtures.h"
#include "tavik/platform/camera/TK_Camera.h"
#include "tavik/platform/constatns/TK_GlobalConstants.h"
#include "tavik/platform/constatns/TK_LayerType.h"
#include "tavik/platform/constatns/TK_TileShape.h"
#include "tavik/platform/core/TK_Core.h"
#include "tavik/platform/core/TK_Game.h"
#include "tavik/platform/map/TK_Material.h"
#include "tavik/platform/objects/TK_GameObject.h"
#include "tavik/platform/utils/TK_Definitions.h"

// A small test room for the level objects: the game's map and physics options, one ground
// material (C, with physics, the game's ground friction), the game's object layers, the object
// classes registered by short name, and the library pictures the objects show filed as solid
// frames of their art's size and frame count (no rasterising). The game moves the hero from
// three flags each tick; a few rules of the game stand in for the collision rules where a test
// needs them.
namespace objects_test {

using namespace tavik;
using script::Hero;

class RoomCore : public TK_Core {
 public:
  void registerAssets() override {
    createLayer("Background", TK_LayerType::BACKGROUND);
    createLayer("Ground", TK_LayerType::MATERIAL, true, true);
    createLayer("Dynamic_Back", TK_LayerType::OBJECTS, true);
    createLayer("Dynamic_Front", TK_LayerType::OBJECTS, true);
    createLayer("Effects", TK_LayerType::OBJECTS, true);
    auto ground = std::make_unique<TK_Material>("Ground", "C", true);
    for (std::uint32_t s = 1; s < TK_TileShape::TOTAL_SHAPES; ++s) ground->addTiles(s, {"Ground_a"});
    ground->physicMaterial = script::Friction::GROUND();
    registerMaterial(std::move(ground), "Ground");
    registerClasses(script::ObjectClasses::gameObjects());
  }
};

// The hero moved from three flags each tick, as the game's controller does.
class RoomGame : public TK_Game {
 public:
  bool left = false, right = false, up = false;
  std::function<void()> onInput;
  std::function<void()> afterInput;

 protected:
  void onTickInput() override {
    if (onInput) onInput();
    if (Hero* hero = Hero::getInstance()) {
      hero->moveHero(left, right, up);
      hero->checkUphillMode(nullptr);
    }
    if (afterInput) afterInput();
  }
};

// One object of a room document; `room` counts rooms from the left.
struct Placed {
  Placed(std::string className, double x, double y, std::string variables = "", int room = 0)
      : className(std::move(className)), x(x), y(y), variables(std::move(variables)), room(room) {}
  std::string className;
  double x = 0, y = 0;    // in its room
  std::string variables;  // <variable .../> elements
  int room = 0;
};

// `rooms` rooms of 10 x 7 cells side by side, the first selected (the camera shows it): walls in
// the first and last column, a floor in the bottom row (its top at y 420), and `rows` replacing
// rows of the first room from the top (an empty text keeps the row). Objects in Dynamic_Front.
inline std::string roomDocument(const std::vector<Placed>& objects, const std::vector<std::string>& rows = {},
                                int rooms = 1) {
  std::string doc =
      "<map cols=\"" + std::to_string(rooms) + "\" rows=\"1\" commonBackground=\"None\"><settings levelTime=\"60\"/>";
  int id = 1;
  for (int room = 0; room < rooms; ++room) {
    std::vector<std::string> tiles(7, "Cba * * * * * * * * Cba");
    tiles[6] = "Cba Cba Cba Cba Cba Cba Cba Cba Cba Cba";
    for (std::size_t i = 0; room == 0 && i < rows.size() && i < tiles.size(); ++i)
      if (!rows[i].empty()) tiles[i] = rows[i];
    doc += "<room col=\"" + std::to_string(room) + "\" row=\"0\" background=\"None\" selected=\"" +
           (room == 0 ? "1" : "0") + "\"><tiles>";
    for (const std::string& r : tiles) doc += "<row string=\"" + r + "\"/>";
    doc += "</tiles><layers><layer name=\"Dynamic_Front\" type=\"objects\">";
    for (const Placed& o : objects) {
      if (o.room != room) continue;
      doc += "<object className=\"" + o.className + "\" type=\"physic_object\" id=\"" + std::to_string(++id) +
             "\"><position x=\"" + std::to_string(o.x) + "\" y=\"" + std::to_string(o.y) + "\"/>";
      if (!o.variables.empty()) doc += "<variables>" + o.variables + "</variables>";
      doc += "</object>";
    }
    doc += "</layer></layers></room>";
  }
  return doc + "</map>";
}

// The box around a shape's corners, in its body's frame.
struct Extent {
  double left = 1e9, right = -1e9, top = 1e9, bottom = -1e9;
};
inline Extent extentOf(const physics::Shape& shape) {
  Extent e;
  for (physics::Vec2 v : shape.vertices()) {
    e.left = std::min(e.left, v.x);
    e.right = std::max(e.right, v.x);
    e.top = std::min(e.top, v.y);
    e.bottom = std::max(e.bottom, v.y);
  }
  return e;
}

inline std::string variable(const std::string& name, const std::string& type, const std::string& value) {
  return "<variable name=\"" + name + "\" type=\"" + type + "\" value=\"" + value + "\"/>";
}

class ObjectsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    stage = std::make_shared<runtime::Stage>();
    TK_GlobalConstants::STAGE = stage.get();
    fileObjectArt();
    previousSink = runtime::setTraceSink([this](std::string_view line) { traces.emplace_back(line); });
    gameOwner = TK_View::construct<RoomGame>();
    game = gameOwner.get();
    game->create(std::make_unique<RoomCore>(), std::make_unique<script::MapOptions>(),
                 std::make_unique<script::PhysicOptions>());
    stage->addChild(game->bmdContainer);
  }
  void TearDown() override {
    game->clear();
    gameOwner.reset();
    runtime::setTraceSink(previousSink);
    TK_GlobalConstants::STAGE = nullptr;
    unfileObjectArt();
  }

  void open(const std::vector<Placed>& objects, const std::vector<std::string>& rows = {}, int rooms = 1) {
    game->openDocument(roomDocument(objects, rows, rooms), "room");
    game->startGame();
  }
  void ticks(int n) {
    for (int i = 0; i < n; ++i) game->tick();
  }
  // The first object of class T in the world, by id order.
  template <class T>
  T* find() const {
    for (std::int32_t id = 1; id < 64; ++id)
      if (auto* o = dynamic_cast<T*>(TK_GameObject::getObjectByID(static_cast<std::uint32_t>(id)))) return o;
    return nullptr;
  }
  Hero* hero() const { return Hero::getInstance(); }
  physics::Space& space() { return game->physicSpace(); }

  std::shared_ptr<runtime::Stage> stage;
  ViewPtr<RoomGame> gameOwner;
  RoomGame* game = nullptr;
  std::vector<std::string> traces;
  std::function<void(std::string_view)> previousSink;
};

}  // namespace objects_test
