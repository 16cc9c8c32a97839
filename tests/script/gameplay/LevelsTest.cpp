#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <fstream>
#include <map>
#include <sstream>

#include "script/gameplay/Levels.h"
#include "tavik/WorldFixture.h"
#include "tavik/platform/core/TK_Core.h"
#include "tavik/platform/data/TK_ObjectsGrid.h"
#include "tavik/platform/map/TK_Map.h"
#include "tavik/platform/map/TK_Room.h"
#include "tavik/platform/objects/TK_Joint.h"
#include "tavik/platform/objects/TK_SpriteObject.h"
#include "tavik/platform/utils/TK_MapLoader.h"

namespace {

using script::Levels;

// Read in binary so that line endings are not translated and the text can be compared byte for
// byte. A file that cannot be opened gives an empty string, which then differs from any document
// with text in it.
std::string sourceLevel(int n) {
  std::ifstream in(std::string(RQ_SOURCE_DIR) + "/levels/Level_" + std::to_string(n) + ".xml", std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(Levels, EverySlotHoldsItsCompiledInDocumentParsedOnce) {
  EXPECT_EQ(script::Level_1::data, Levels::getText(1));
  EXPECT_EQ(script::Level_30::data, Levels::getText(30));
  for (int n = 1; n <= Levels::TOTAL_LEVELS; ++n) {
    EXPECT_EQ(Levels::getText(n), sourceLevel(n)) << "level " << n;
    const pugi::xml_document* doc = Levels::getLevel(n);
    // The parser's message is printed if there is no document; after a successful parse it must be
    // empty, as the next check asks.
    ASSERT_NE(doc, nullptr) << Levels::getError(n);
    EXPECT_EQ(Levels::getError(n), "");
    EXPECT_STREQ(doc->document_element().name(), "map") << "level " << n;
    EXPECT_EQ(Levels::getLevel(n), doc) << "the same parsed document every time";
  }
  // Numbers on both sides of the valid range give a null document and an empty text instead of
  // failing.
  for (int n : {0, -1, 31, 1000}) {
    EXPECT_EQ(Levels::getLevel(n), nullptr) << n;
    EXPECT_EQ(Levels::getText(n), "") << n;
  }
}

// Least stand-ins for the game's level classes: each takes the level variables its class has
// (by name, any value), so a document variable that no class lists still traces.
class StandIn : public tavik::TK_PhysicObject {
 public:
  // What the document set on this object, by variable name. A variable that was not set has no
  // entry, so at() throws for it.
  std::map<std::string, tavik::PropertyValue> values;
  // Names listed by the class are stored here with whatever type they come in. The rest go to the
  // base class, which takes its own properties, so listing a name too many would hide a mistake in
  // a document.
  bool setProperty(std::string_view name, const tavik::PropertyValue& value) override {
    for (const char* known : names())
      if (name == known) {
        values[std::string(name)] = value;
        return true;
      }
    return tavik::TK_PhysicObject::setProperty(name, value);
  }

 protected:
  // Empty by default: a class without level variables of its own needs no override.
  virtual std::vector<const char*> names() const { return {}; }
  void constructor() override {
    tavik::TK_PhysicObject::constructor();
    // An object that is constructed again must not keep the variables of its former life.
    values.clear();
  }
};
// Each class needs a type of its own even with an empty body, because the tests count objects by
// dynamic_cast.
class Hero : public StandIn {};
class Chest : public StandIn {};
class Star : public StandIn {};
class Exit : public StandIn {
  std::vector<const char*> names() const override { return {"stars"}; }
};
class Island : public StandIn {
  std::vector<const char*> names() const override {
    return {"isVertical", "invertDirection", "enableBraking", "maxSpeed", "edgeDelay", "leftEdge", "rightEdge",
            "enableMovement"};
  }
};
class Key : public StandIn {};
class Button : public StandIn {};
class Box : public StandIn {};
class Spike : public StandIn {};
class CheckPoint : public StandIn {
  std::vector<const char*> names() const override { return {"active"}; }
};
class Cloud : public StandIn {
  std::vector<const char*> names() const override { return {"lifeTime", "pauseTime"}; }
};
class Spider : public StandIn {
  std::vector<const char*> names() const override {
    return {"hasHorns",    "invertDirection", "enableMove", "leftEdge", "rightEdge",
            "enablePause", "minPause",        "maxPause",   "minDelay", "maxDelay"};
  }
};
class SpiderOnWeb : public StandIn {
  std::vector<const char*> names() const override { return {"length", "isLifted"}; }
};
class Bat : public StandIn {
  std::vector<const char*> names() const override {
    return {"hasHorns",    "enableFlying", "verticalMode", "invertDirection",
            "flyingSpeed", "edgeDelay",    "leftEdge",     "rightEdge"};
  }
};
class Spitter : public StandIn {
  std::vector<const char*> names() const override {
    return {"delay", "amount", "hasHorns", "isVertical", "spitAtStart", "noseSpikes"};
  }
};
class SpikeBall : public StandIn {
  std::vector<const char*> names() const override {
    return {"maxSpeed", "reactionDelay", "useHotUpdate", "useHotAwake", "isSleeping", "useRespawn", "lockMoving"};
  }
};
class Door : public StandIn {
  std::vector<const char*> names() const override { return {"hasLock", "horisontal", "opened"}; }
};
class Lever : public StandIn {
  std::vector<const char*> names() const override { return {"flip"}; }
};
class Elevator : public StandIn {
  std::vector<const char*> names() const override {
    return {"isLifted", "hasLever", "flipLever", "railToBack", "maxSpeed", "weight"};
  }
};
class Platform : public StandIn {
  std::vector<const char*> names() const override { return {"opened", "autoHide", "hideSpeed"}; }
};
class Saw : public StandIn {
  std::vector<const char*> names() const override {
    return {"isVertical", "invertDirection", "enableBraking", "maxSpeed",
            "edgeDelay",  "leftEdge",        "rightEdge",     "active"};
  }
};
class Spring : public StandIn {
  std::vector<const char*> names() const override { return {"angle", "power"}; }
};

// Registers T under the levels_test prefix with the physics object as its parent, in the same form
// that SetUp writes out for the first few classes.
template <class T>
void registerStandIn(const char* name) {
  world_test::registerClass(
      tavik::TK_GameObject::classInfo<T>(std::string("levels_test.") + name, tavik::TK_PhysicObject::QUALIFIED_NAME));
}

class LevelsLoadTest : public world_test::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    using tavik::TK_GameObject;
    using tavik::TK_PhysicObject;
    world_test::registerClass(TK_GameObject::classInfo<Hero>("levels_test.Hero", TK_PhysicObject::QUALIFIED_NAME));
    world_test::registerClass(TK_GameObject::classInfo<Exit>("levels_test.Exit", TK_PhysicObject::QUALIFIED_NAME));
    world_test::registerClass(TK_GameObject::classInfo<Chest>("levels_test.Chest", TK_PhysicObject::QUALIFIED_NAME));
    world_test::registerClass(TK_GameObject::classInfo<Star>("levels_test.Star", TK_PhysicObject::QUALIFIED_NAME));
    world_test::registerClass(TK_GameObject::classInfo<Island>("levels_test.Island", TK_PhysicObject::QUALIFIED_NAME));
    registerStandIn<Key>("Key");
    registerStandIn<Button>("Button");
    registerStandIn<Box>("Box");
    registerStandIn<Spike>("Spike");
    registerStandIn<CheckPoint>("CheckPoint");
    registerStandIn<Cloud>("Cloud");
    registerStandIn<Spider>("Spider");
    registerStandIn<SpiderOnWeb>("SpiderOnWeb");
    registerStandIn<Bat>("Bat");
    registerStandIn<Spitter>("Spitter");
    registerStandIn<SpikeBall>("SpikeBall");
    registerStandIn<Door>("Door");
    registerStandIn<Lever>("Lever");
    registerStandIn<Elevator>("Elevator");
    registerStandIn<Platform>("Platform");
    registerStandIn<Saw>("Saw");
    registerStandIn<Spring>("Spring");
    // The picture store is shared by the whole process, so a picture that is already there is left
    // alone and only the absent ones are added.
    for (const char* picture :
         {"Bush_1", "Bush_2", "Bush_3", "Bush_4", "Bush_5", "Bush_6", "Tree_1", "Tree_2", "Tree_3", "Tree_4", "Palm_1",
          "Palm_2", "Palm_3", "Palm_4", "WoodenArrow", "WoodenArrow_2", "WoodenArrow_3", "WoodenArrow_4"})
      if (!tavik::TK_BmdAssets::content().count(picture)) fixtures::addPicture(picture, 1, 40, 30, -20, -30);
    // Both backgrounds use the same test class; only the registered name differs.
    for (const char* background : {"GameBackground", "GameBackground_2"})
      world_test::registerClass(tavik::TK_DynamicBackground::classInfo<world_test::TestBackground>(
          std::string("levels_test.") + background));
    // Made last, because it works on the core that the base SetUp prepares.
    loader = std::make_unique<tavik::TK_MapLoader>(*core, 1, false);
  }
  void TearDown() override {
    // The loader was given a reference to the core, so it goes before the base class takes the
    // world down.
    loader.reset();
    WorldTest::TearDown();
  }

  // Matches derived types too: asking for Star gives the stars alone, while asking for the common
  // base gives each object on the grid.
  template <class T>
  std::vector<T*> all() {
    std::vector<T*> out;
    for (tavik::TK_GameObject* o : core->objectsGrid->getAllObjects())
      if (auto* t = dynamic_cast<T*>(o)) out.push_back(t);
    return out;
  }
  // Counts the tiles of each stack, so two tiles on one cell count as two. Slots without a room
  // are skipped.
  std::size_t tiles() {
    std::size_t n = 0;
    for (auto& column : core->map->rooms)
      for (tavik::TK_Room* room : column)
        if (room)
          for (std::uint32_t c = 0; c < room->cols(); ++c)
            for (std::uint32_t r = 0; r < 7; ++r) n += room->stack(c, r)->size();
    return n;
  }
  std::size_t rooms() {
    std::size_t n = 0;
    // The comparison adds 1 for a slot with a room and 0 for an empty one.
    for (auto& column : core->map->rooms)
      for (tavik::TK_Room* room : column) n += room != nullptr;
    return n;
  }

  std::unique_ptr<tavik::TK_MapLoader> loader;
};

TEST_F(LevelsLoadTest, LevelOneLoadsItsThreeRoomsFifteenObjectsAndTwentyFourTiles) {
  loader->loadMap(*Levels::getLevel(1), "Level_1");
  // Checked right after loading: an unknown class or variable would appear here by name, which
  // explains more than a wrong count further down.
  EXPECT_EQ(takeTraces(), std::vector<std::string>{}) << "every class and variable is known";
  EXPECT_EQ(rooms(), 3u);
  EXPECT_EQ(tiles(), 24u);
  EXPECT_EQ(core->currentRoom(), core->map->getRoom(2, 1));
  EXPECT_EQ(core->levelSettings.get("levelTime")->asString(), "30");
  EXPECT_EQ(core->map->getRoom(2, 1)->stack(0, 6)->size(), 1u) << "\"Cba-\" is one tile";

  // The kinds counted below add up to this: 4 sprites, 1 hero, 1 chest, 5 stars, 1 exit and 3
  // islands make 15, so no object is of an unexpected kind.
  EXPECT_EQ(all<tavik::TK_GameObject>().size(), 15u);
  EXPECT_EQ(all<tavik::TK_SpriteObject>().size(), 4u);
  EXPECT_EQ(all<Hero>().size(), 1u);
  EXPECT_EQ(all<Chest>().size(), 1u);
  EXPECT_EQ(all<Star>().size(), 5u);
  ASSERT_EQ(all<Exit>().size(), 1u);
  // Numbers arrive as double and flags as bool; std::get throws if the document's value was stored
  // as another type.
  EXPECT_EQ(std::get<double>(all<Exit>()[0]->values.at("stars")), 5);
  ASSERT_EQ(all<Island>().size(), 3u);
  for (Island* island : all<Island>()) {
    EXPECT_EQ(std::get<bool>(island->values.at("enableMovement")), false);
    EXPECT_EQ(std::get<double>(island->values.at("leftEdge")), 140);
    EXPECT_EQ(std::get<double>(island->values.at("rightEdge")), 140);
    // Positions are measured over the whole map: 490 is the height of the room row above, and 340
    // is the place inside room row 1.
    EXPECT_EQ(island->y(), 490 + 340);
    EXPECT_FALSE(island->enableHotUpdate());
  }
  for (tavik::TK_GameObject* o : all<tavik::TK_GameObject>()) {
    // Rooms are 700 wide, so column 2 runs from 1400 up to, but not including, 2100.
    EXPECT_GE(o->x(), 1400) << o->toString() << ": every object lies in room 2,1";
    EXPECT_LT(o->x(), 2100) << o->toString();
    EXPECT_TRUE(!o->relationships || o->relationships->empty()) << o->toString() << ": level 1 has no joints";
  }
}

TEST_F(LevelsLoadTest, EveryOtherSlotLoadsAndStartsInTheRoomOfItsHero) {
  // The same loader and world serve for each level in turn, so finding exactly one hero also shows
  // that the objects of the level before are gone.
  for (int n = 2; n <= Levels::TOTAL_LEVELS; ++n) {
    loader->loadMap(*Levels::getLevel(n), "Level_" + std::to_string(n));
    EXPECT_EQ(takeTraces(), std::vector<std::string>{}) << "level " << n;
    ASSERT_EQ(all<Hero>().size(), 1u) << "level " << n;
    ASSERT_EQ(all<Exit>().size(), 1u) << "level " << n;
    EXPECT_EQ(all<Chest>().size(), 1u) << "level " << n;
    // There must be at least as many stars in the level as the exit's own number; more are
    // allowed.
    EXPECT_GE(all<Star>().size(), std::get<double>(all<Exit>()[0]->values.at("stars"))) << "level " << n;
    Hero* hero = all<Hero>()[0];
    tavik::TK_Room* start = core->currentRoom();
    ASSERT_NE(start, nullptr);
    // Whole-number division turns a position into a room slot: an x of 1500 gives 1500 / 700 = 2,
    // and a y of 830 gives 830 / 490 = 1.
    EXPECT_EQ(static_cast<int>(hero->x()) / 700, static_cast<int>(start->col)) << "level " << n;
    EXPECT_EQ(static_cast<int>(hero->y()) / 490, static_cast<int>(start->row)) << "level " << n;
  }
}

}  // namespace
