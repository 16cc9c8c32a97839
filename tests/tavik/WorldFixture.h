/*
 * Builds a complete small game for each test: pictures, object classes, a core with layers and
 * materials, and a TK_Game created from them. WorldTest::SetUp runs these steps in a fixed order,
 * because the classes and the core look up pictures by name and the core's registerAssets names
 * layers it has just created. Tests then work through the game and core pointers and read trace
 * lines with takeTraces. The asset store and class registry are shared between tests, while the
 * stage, game and trace sink are renewed for each one.
 */
#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "physics/Space.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Log.h"
#include "runtime/Shape.h"
#include "runtime/Stage.h"
#include "tavik/display/BitmapFixtures.h"
#include "tavik/platform/constatns/TK_GlobalConstants.h"
#include "tavik/platform/constatns/TK_LayerType.h"
#include "tavik/platform/core/TK_Core.h"
#include "tavik/platform/core/TK_Game.h"
#include "tavik/platform/data/TK_MapOptions.h"
#include "tavik/platform/data/TK_PhysicOptions.h"
#include "tavik/platform/display/TK_DynamicBackground.h"
#include "tavik/platform/map/TK_CompoundMaterial.h"
#include "tavik/platform/map/TK_Material.h"
#include "tavik/platform/objects/TK_PhysicObject.h"
#include "tavik/platform/utils/TK_Definitions.h"

// A small world for the engine-world tests: the game's room size (10 x 7 cells of 70 px), four
// materials (C ground with physics, F decoration, G compound with a texture, H hidden), the
// game's object layers and stand-in object classes registered by name.
namespace world_test {

using namespace tavik;

// The pictures the materials name, filed straight into the asset store.
// "Texture_256" is 256 x 128 px of vertical stripes: column x has the blue value x.
inline void addWorldPictures() {
  // SetUp calls this for every test but the store outlives them, so a picture already on file is
  // not added again.
  for (const char* name : {"Ground_a", "Ground_b", "Ground_c", "Decor_a", "Grass_a", "Grass_b"})
    if (!TK_BmdAssets::content().count(name)) fixtures::addPicture(name, 1, 70, 70);
  if (!TK_BmdAssets::content().count("Texture_256")) {
    runtime::ClassRegistry::instance().add({"Texture_256", "Texture_256", "", {}, true});
    auto bmd = std::make_shared<runtime::BitmapData>(256, 128, false, 0xFF000000u);
    // Makes the column readable from the colour: column 10 is 0xFF00000A. A test can tell from one
    // pixel which part of the texture was drawn there.
    for (int x = 0; x < 256; ++x) bmd->fillRect({static_cast<double>(x), 0, 1, 128}, 0xFF000000u | static_cast<std::uint32_t>(x));
    auto asset = std::make_shared<TK_Asset>("Texture_256", TK_SpriteType::BITMAP_SPRITE);
    asset->frames->push_back(std::make_shared<TK_BmdTexture>(bmd, runtime::Rectangle{0, 0, 256, 128}));
    TK_BmdAssets::addAsset(asset);
  }
  for (const char* name : {"Bush_1", "Background_1"}) fixtures::addPicture(name, 1, 40, 30, -20, -30);
}

// Every shape of a material declares the same three variants.
inline void declareAllShapes(TK_Material& m, std::vector<TileVariantSpec> variants) {
  // Starts at 1, so shape 0 gets no tiles.
  for (std::uint32_t s = 1; s < TK_TileShape::TOTAL_SHAPES; ++s) m.addTiles(s, variants);
}

// Stand-in level classes: a box whose level variables cover every property type, a dotted
// member and a body; a lever whose joints always synchronise; a plain simple object.
class Settings : public PropertyTarget {
 public:
  double power = 0;
  bool setProperty(std::string_view name, const PropertyValue& value) override {
    // Built once on first use and shared by all instances. A name that is not in the table gives
    // an empty result, reported here as false.
    static const PropertyTable<Settings> table{{"power", &Settings::power}};
    return table.set(*this, name, value).value_or(false);
  }
  PropertyTarget* propertyMember(std::string_view) override { return nullptr; }
};

class TestBox : public TK_PhysicObject {
 public:
  bool heavy = false;
  std::int32_t count = 0;
  std::uint32_t weight = 0;
  double speed = 0;
  std::string label;
  Settings settings;
  int created = 0;
  std::vector<std::string>* log = nullptr;
  // One log for all boxes, because the game creates the objects and a test cannot hand each one a
  // pointer beforehand. Nothing is logged while it is null. A test that sets it must reset it
  // before its vector goes out of scope.
  static std::vector<std::string>* sharedLog;

  void setSpeed(double v) { speed = v; }
  bool setProperty(std::string_view name, const PropertyValue& value) override {
    // Mixes direct members with a setter, so both ways of binding a property are exercised.
    static const PropertyTable<TestBox> table{{"heavy", &TestBox::heavy}, {"count", &TestBox::count},
                                              {"weight", &TestBox::weight}, {"speed", &TestBox::setSpeed},
                                              {"label", &TestBox::label}};
    // An empty result means that the name is not one of the box's own, and only then is the base
    // class asked. A name found here keeps its result, even when that is false.
    if (auto stored = table.set(*this, name, value)) return *stored;
    return TK_PhysicObject::setProperty(name, value);
  }
  // Resolves the first part of a dotted name: settings leads to the nested object, which then
  // receives power. Other names have no member.
  PropertyTarget* propertyMember(std::string_view name) override { return name == "settings" ? &settings : nullptr; }

  void createPhysic(const physics::BodyPtr&) override {
    if (sharedLog) sharedLog->push_back("createPhysic " + name());
    physics::BodyPtr body = physics::Body::create(physics::BodyType::Dynamic);
    // The same 40 by 40 size as the square drawn in createView, so picture and body agree.
    body->addBox(40, 40);
    body->setPosition({x(), y()});
    addBody(body, this);
  }
  void onObjectCreated() override {
    ++created;
    if (sharedLog) sharedLog->push_back("onObjectCreated " + name());
  }
  void update() override {
    if (sharedLog) sharedLog->push_back("update " + name());
  }

 protected:
  // Puts the level variables back to their defaults after the base class has done its part, so
  // running it again on the same object leaves no earlier values. A property added to the table
  // needs its reset here too.
  void constructor() override {
    TK_PhysicObject::constructor();
    heavy = false;
    count = 0;
    weight = 0;
    speed = 0;
    label.clear();
    settings = Settings();
    created = 0;
  }
  void createView() override {
    auto square = std::make_shared<runtime::Shape>();
    square->graphics().beginFill(0x884422);
    // Drawn around the origin, which puts the centre of the picture at the object's own position.
    square->graphics().drawRect(-20, -20, 40, 40);
    square->graphics().endFill();
    bmdContainer->addChild(square);
  }
};
inline std::vector<std::string>* TestBox::sharedLog = nullptr;

class TestLever : public TK_PhysicObject {
 protected:
  void constructor() override {
    TK_PhysicObject::constructor();
    // Set after the base constructor() has run, so that nothing done there can overwrite it.
    autoSycnJoints = true;
  }
};

class TestMarker : public TK_GameObject {};

class TestBackground : public TK_DynamicBackground {
 public:
  int updates = 0;
  // Ignores its arguments and only counts the calls, which is enough to see whether the background
  // was updated.
  void update(int, int) override { ++updates; }
};

inline const runtime::ClassInfo& registerClass(runtime::ClassInfo info) {
  // The info is moved into the registry here, so from this point on only the stored entry may be
  // used; it is also the one filed under the short name.
  const runtime::ClassInfo& stored = runtime::ClassRegistry::instance().add(std::move(info));
  TK_Definitions::registerDefinition(stored);
  return stored;
}

inline void registerWorldClasses() {
  // The base class is named explicitly for the physics classes; the marker and the background
  // leave it to the default.
  registerClass(TK_GameObject::classInfo<TestBox>("world_test.TestBox", TK_PhysicObject::QUALIFIED_NAME));
  registerClass(TK_GameObject::classInfo<TestLever>("world_test.TestLever", TK_PhysicObject::QUALIFIED_NAME));
  registerClass(TK_GameObject::classInfo<TestMarker>("world_test.TestMarker"));
  registerClass(TK_DynamicBackground::classInfo<TestBackground>("world_test.TestBackground"));
  // The lookup result is dereferenced directly, so this class must be in the registry by now.
  // SetUp files the pictures before it calls this function.
  TK_Definitions::registerDefinition(*runtime::ClassRegistry::instance().findQualified("Background_1"));
}

class TestCore : public TK_Core {
 public:
  // These pointers do not own anything: the materials are handed over in registerAssets, and the
  // pointers are valid only as long as the core keeps them.
  TK_Material* ground = nullptr;
  TK_Material* decor = nullptr;
  TK_CompoundMaterial* grass = nullptr;
  TK_Material* hidden = nullptr;

  // Creates the layers first and then the materials, each of which is assigned to a layer by name.
  // Ground, Grass and Secret share the Ground layer, so tests can mix them there.
  void registerAssets() override {
    createLayer("Background", TK_LayerType::BACKGROUND);
    createLayer("Ground", TK_LayerType::MATERIAL, true, true);
    createLayer("Decor", TK_LayerType::MATERIAL, true);
    createLayer("Static_Back", TK_LayerType::SPRITES, true);
    createLayer("Dynamic_Back", TK_LayerType::OBJECTS, true);
    createLayer("Dynamic_Front", TK_LayerType::OBJECTS, true);
    auto g = std::make_unique<TK_Material>("Ground", "C", true);
    declareAllShapes(*g, {"Ground_a", "Ground_b", "Ground_c"});
    ground = registerMaterial(std::move(g), "Ground");
    auto d = std::make_unique<TK_Material>("Decor", "F");
    declareAllShapes(*d, {"Decor_a", nullptr});
    decor = registerMaterial(std::move(d), "Decor");
    auto c = std::make_unique<TK_CompoundMaterial>("Grass", "G", true);
    // Puts three forms of variant side by side: a pair of pictures, a single picture and null.
    declareAllShapes(*c, {{"Grass_a", "Grass_b"}, "Grass_a", nullptr});
    // Needs the class entry that addWorldPictures made for the texture.
    c->setTexture(*runtime::ClassRegistry::instance().findQualified("Texture_256"));
    // The cast is valid because the object passed in was made as a TK_CompoundMaterial just above;
    // the call itself returns only the base type.
    grass = static_cast<TK_CompoundMaterial*>(registerMaterial(std::move(c), "Ground"));
    auto h = std::make_unique<TK_Material>("Secret", "H", true);
    h->hidden = true;
    declareAllShapes(*h, {"Ground_a"});
    hidden = registerMaterial(std::move(h), "Ground");
  }
  using TK_Core::createLayer;
};

// A document of tests/fixtures/levels.
inline std::string readFixtureText(const std::string& name) {
  // A file that cannot be opened gives an empty string rather than an error, so a misspelt name
  // first shows up where the text is used.
  std::ifstream in(std::string(RQ_FIXTURES_DIR) + "/levels/" + name);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline std::unique_ptr<TK_MapOptions> gameMapOptions() {
  auto o = std::make_unique<TK_MapOptions>();
  o->roomCols = 10;
  o->roomRows = 7;
  o->cellSize = 70;
  // Exactly one room: 10 columns of 70 are 700 and 7 rows of 70 are 490.
  o->objectsCellSize = TK_Size(700, 490);
  // Taller than the room: it runs from -18 to 507, so 18 px show above the 490 px of cells and 17
  // px below.
  o->viewPort = runtime::Rectangle{0, -18, 700, 525};
  return o;
}

// A game made with the test core; traces are collected in `traces`.
class WorldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    stage = std::make_shared<runtime::Stage>();
    // A plain pointer to the stage. The shared pointer in the fixture keeps the stage alive until
    // TearDown has cleared this again.
    TK_GlobalConstants::STAGE = stage.get();
    addWorldPictures();
    registerWorldClasses();
    // The sink captures the fixture, so it has to be replaced by the previous one before the
    // fixture is destroyed; TearDown does that.
    previousSink = runtime::setTraceSink([this](std::string_view line) { traces.emplace_back(line); });
    gameOwner = TK_View::construct<TK_Game>();
    game = gameOwner.get();
    auto c = std::make_unique<TestCore>();
    // Taken before the core is moved into the game, which owns it from then on. The pointer must
    // not be used once the game is gone.
    core = c.get();
    // Calls mapOptions() from SetUp and not from a constructor, so the override of a derived
    // fixture takes effect.
    game->create(std::move(c), mapOptions(),
                 std::make_unique<TK_PhysicOptions>(0, 980, 10, 10, 1.0 / 45));
  }
  void TearDown() override {
    // The game is cleared and destroyed while the stage pointer and the trace sink are still in
    // place, so its shutdown can use both; they are reset only afterwards.
    game->clear();
    gameOwner.reset();
    runtime::setTraceSink(previousSink);
    TK_GlobalConstants::STAGE = nullptr;
  }
  // The options the game is made with; the game's own by default.
  virtual std::unique_ptr<TK_MapOptions> mapOptions() { return gameMapOptions(); }
  std::vector<std::string> takeTraces() {
    std::vector<std::string> out;
    // The swap also empties the collection, so each call returns only the lines traced since the
    // previous one.
    out.swap(traces);
    return out;
  }

  std::shared_ptr<runtime::Stage> stage;
  ViewPtr<TK_Game> gameOwner;
  TK_Game* game = nullptr;
  TestCore* core = nullptr;
  std::vector<std::string> traces;
  std::function<void(std::string_view)> previousSink;
};

}  // namespace world_test
