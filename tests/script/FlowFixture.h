#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "physics/Space.h"
#include "runtime/ClassRegistry.h"
#include "runtime/KeyboardEvent.h"
#include "runtime/Log.h"
#include "runtime/Stage.h"
#include "script/assets/Assets.h"
#include "script/constants/CallbackTypes.h"
#include "script/constants/Friction.h"
#include "script/controls/GameController.h"
#include "script/gameplay/Game.h"
#include "script/gameplay/GameGUI.h"
#include "script/gameplay/MapOptions.h"
#include "script/gameplay/PhysicOptions.h"
#include "script/main/GameClasses.h"
#include "script/Core.h"
#include "script/objects/characters/Monster.h"
#include "script/objects/gear/Bullet.h"
#include "script/GameWorldFixture.h"
#include "script/objects/ObjectArt.h"
#include "script/objects/characters/Hero.h"
#include "tavik/display/BitmapFixtures.h"
#include "tavik/platform/constatns/TK_GlobalConstants.h"
#include "tavik/platform/core/TK_Core.h"
#include "tavik/platform/data/TK_ObjectsGrid.h"
#include "tavik/platform/events/GameFlowRecord.h"
#include "tavik/platform/objects/TK_GameObject.h"
#include "tavik/platform/utils/TK_Definitions.h"

// A world for the game-flow tests: the game's own Core over plain pictures (world_test's), the
// level objects registered by short name, and level documents built from rooms of 10 x 7 cells
// of 70 px (C ground, E spikes, G secret).
namespace flow {

// The game's world set-up (Core) over plain pictures, with a class that levels do not name filed
// by short name for these rooms: the bullet.
inline void registerTestObjects() {
  using tavik::TK_GameObject;
  for (const runtime::ClassInfo& info :
       {TK_GameObject::classInfo<script::Bullet>(script::Bullet::QUALIFIED_NAME, "script.objects.base.GameObjectWithSound")})
    tavik::TK_Definitions::registerDefinition(runtime::ClassRegistry::instance().add(info));
}

// One object element; `variables` is a list of (name, type, value).
struct Var {
  std::string name, type, value;
};
// A joint of an object element: its number and the id of the object at its other end.
struct Link {
  int joint = 0;
  int objectID = 0;
};
inline std::string object(const std::string& className, int x, int y, const std::vector<Var>& variables = {},
                          int id = 0, const std::vector<Link>& links = {}) {
  std::string s = "<object className=\"" + className + "\" type=\"physic_object\"" +
                  (id ? " id=\"" + std::to_string(id) + "\"" : std::string()) + "><position x=\"" + std::to_string(x) +
                  "\" y=\"" + std::to_string(y) + "\"/>";
  if (!variables.empty()) {
    s += "<variables>";
    for (const Var& v : variables)
      s += "<variable name=\"" + v.name + "\" type=\"" + v.type + "\" value=\"" + v.value + "\"/>";
    s += "</variables>";
  }
  if (!links.empty()) {
    s += "<joints>";
    for (const Link& l : links)
      s += "<joint id=\"" + std::to_string(l.joint) + "\" name=\"joint_" + std::to_string(l.joint) +
           "\" sync=\"0\" objectID=\"" + std::to_string(l.objectID) + "\"/>";
    s += "</joints>";
  }
  return s + "</object>";
}

// The standard floor: the bottom row of ground (its top at y 420).
inline std::vector<std::string> floorRows() {
  return {"*", "*", "*", "*", "*", "*", "Cba Cba Cba Cba Cba Cba Cba Cba Cba Cba"};
}

struct Room {
  int col = 0, row = 0;
  std::vector<std::string> tiles = floorRows();
  std::string objects;  // object elements, all on "Dynamic_Front"
  bool selected = true;
};

inline std::string level(const std::vector<Room>& rooms, int cols = 1, int rows = 1, int levelTime = 60) {
  std::string s = "<map cols=\"" + std::to_string(cols) + "\" rows=\"" + std::to_string(rows) +
                  "\" commonBackground=\"None\"><settings levelTime=\"" + std::to_string(levelTime) + "\"/>";
  for (const Room& r : rooms) {
    s += "<room col=\"" + std::to_string(r.col) + "\" row=\"" + std::to_string(r.row) +
         "\" background=\"None\" selected=\"" + (r.selected ? "1" : "0") + "\"><tiles>";
    for (const std::string& row : r.tiles) s += "<row string=\"" + row + "\"/>";
    s += "</tiles><layers><layer name=\"Dynamic_Front\" type=\"objects\">" + r.objects + "</layer></layers></room>";
  }
  return s + "</map>";
}

// A one-room level with the floor and these objects.
inline std::string room(const std::string& objects, std::vector<std::string> tiles = floorRows()) {
  return level({Room{0, 0, std::move(tiles), objects, true}});
}

// Collects the game's flow records and the stage events for the shell.
struct Recorder {
  explicit Recorder(runtime::Stage& stage) : stage(stage) {
    for (const char* type : kStageEvents)
      stage.addEventListener(type, runtime::EventListener::closure([this](runtime::Event& e) { stageEvents.push_back(e.type()); }));
  }
  ~Recorder() { stage.removeEventListeners(); }
  void watch(script::Game& game) {
    game.onGameEvent().add(tavik::TK_Signal<tavik::GameFlowRecord&>::Callback::closure(
        [this](tavik::GameFlowRecord& r) { flow.push_back(r.type); }));
  }
  int count(const std::vector<std::string>& list, const std::string& type) const {
    return static_cast<int>(std::count(list.begin(), list.end(), type));
  }
  static constexpr const char* kStageEvents[] = {"Show_Control", "Hide_Control", "Show_Banner", "Hide_Banner",
                                                 "Show_Inter"};
  runtime::Stage& stage;
  std::vector<std::string> flow;
  std::vector<std::string> stageEvents;
};

// A game made with the flow world, its view on the stage and the keyboard controller connected.
class GameWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    script::GameClasses::install();
    runtime::AssetPaths::setRootForTests(RQ_SOURCE_DIR "/assets");
    objects_test::fileObjectArt();  // the objects' pictures with their frames, before the plain ones
    pictures = std::make_unique<game_world::PlainPictures>();
    pictures->fileMissing();
    stage = std::make_shared<runtime::Stage>();
    tavik::TK_GlobalConstants::STAGE = stage.get();
    sink = runtime::setTraceSink([this](std::string_view line) { traces.emplace_back(line); });
    owner = tavik::TK_View::construct<script::Game>();
    game = owner.get();
    game->create(std::make_unique<script::Core>(), std::make_unique<script::MapOptions>(),
                 std::make_unique<script::PhysicOptions>());
    registerTestObjects();
    stage->addChild(game->bmdView);
    controller = std::make_unique<script::GameController>();
    game->setController(controller.get());
    recorder = std::make_unique<Recorder>(*stage);
    recorder->watch(*game);
  }
  void TearDown() override {
    game->clear();
    recorder.reset();
    controller.reset();
    stage->removeChildren();
    owner.reset();
    runtime::setTraceSink(sink);
    tavik::TK_GlobalConstants::STAGE = nullptr;
    runtime::AssetPaths::setRootForTests({});
    pictures.reset();
    objects_test::unfileObjectArt();
  }

  // Opens the document as level `number` and starts play.
  void open(const std::string& document, std::uint32_t number = 1) {
    game->openLevel(document, number);
    game->startGame();
  }
  // Frames of the run: every "enterFrame" listener, the game's tick among them.
  void ticks(int n) {
    for (int i = 0; i < n; ++i) runtime::EventDispatcher::broadcastEnterFrame();
  }
  // Ticks until the condition holds (at most `limit`); the ticks it took, or -1.
  int ticksUntil(const std::function<bool()>& done, int limit = 300) {
    for (int i = 1; i <= limit; ++i) {
      ticks(1);
      if (done()) return i;
    }
    return -1;
  }
  void key(const char* type, int code) { stage->dispatchKey(type, code); }
  script::Hero* hero() const { return script::Hero::getInstance(); }
  // The first level object of class T (in the grid, the layers or the game's lists).
  template <class T>
  T* find() const {
    for (tavik::TK_ObjectList* list : {&game->hotObjects, &game->dynamicObjects, &game->staticObjects, &game->physicObjects})
      for (tavik::TK_GameObject* o = list->firstItem; o; o = o->next)
        if (auto* t = dynamic_cast<T*>(o)) return t;
    for (tavik::TK_GameObject* o : game->core()->objectsGrid->getAllObjects())
      if (auto* t = dynamic_cast<T*>(o)) return t;
    return nullptr;
  }

  std::unique_ptr<game_world::PlainPictures> pictures;
  std::shared_ptr<runtime::Stage> stage;
  tavik::ViewPtr<script::Game> owner;
  script::Game* game = nullptr;
  std::unique_ptr<script::GameController> controller;
  std::unique_ptr<Recorder> recorder;
  std::vector<std::string> traces;
  std::function<void(std::string_view)> sink;
};

}  // namespace flow
