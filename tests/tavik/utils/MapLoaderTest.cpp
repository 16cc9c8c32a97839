/*
 * Turns level documents written as XML into rooms, tiles, objects and joints, and checks that
 * faulty ones are refused. Text goes through load() into game->openDocument(); the result is then
 * read back from core->map, the objects grid, the layers and the lookups by id. Small cases wrap a
 * fragment with level(), and rowString() writes tiles back as codes so they can be compared in the
 * document's own notation. After a load an object sits either in the grid or in a layer's list, so
 * levelObjects() joins the two. A load may follow another in the same test, the later level taking
 * the place of the earlier one.
 */
#include "tavik/WorldFixture.h"

#include <pugixml.hpp>
#include "tavik/platform/camera/TK_Camera.h"
#include "tavik/platform/camera/TK_CameraView.h"
#include "tavik/platform/data/TK_Bounds.h"
#include "tavik/platform/data/TK_CellPoint.h"
#include "tavik/platform/data/TK_ObjectPointer.h"
#include "tavik/platform/data/TK_ObjectsGrid.h"
#include "tavik/platform/display/TK_Layer.h"
#include "tavik/platform/map/TK_Map.h"
#include "tavik/platform/map/TK_Room.h"
#include "tavik/platform/map/TK_Tile.h"
#include "tavik/platform/map/TK_TileBody.h"
#include "tavik/platform/objects/TK_Joint.h"
#include "tavik/platform/objects/TK_SpriteObject.h"
#include "tavik/platform/utils/TK_MapLoader.h"

namespace world_test {
namespace {

std::string readFixture(const std::string& name) { return readFixtureText(name); }

// A room row written back in the document's grammar: stacks joined by "-", "*" for none.
std::string rowString(const TK_Room& room, std::uint32_t row) {
  // One token is written for each column of the room, so empty columns at the end of a row show up
  // as "*" too. A row given with one token in a room of ten columns comes back with ten.
  std::vector<std::string> tokens;
  for (std::uint32_t col = 0; col < room.cols(); ++col) {
    std::string token;
    for (TK_Tile* tile : *room.stack(col, row)) {
      if (!token.empty()) token.push_back('-');
      // The code is rebuilt from the tile by its material, not remembered from the document, so an
      // equal string shows that decoding and encoding agree.
      token.append(tile->material->getTileCode(*tile));
    }
    // A code the reader skipped leaves the same "*" as a cell the document left empty. Telling the
    // two apart takes the traces.
    tokens.push_back(token.empty() ? std::string("*") : token);
  }
  std::string out;
  for (const std::string& t : tokens) {
    if (!out.empty()) out.push_back(' ');
    out.append(t);
  }
  return out;
}

// A small valid document around one room's content.
std::string level(const std::string& room, const std::string& map = "cols=\"1\" rows=\"1\"") {
  // The content goes in unescaped and must be well-formed XML by itself. The document names one
  // room at column 0, row 0, so a different map argument has to leave that cell inside the map.
  return "<map " + map + "><room col=\"0\" row=\"0\" background=\"None\">" + room + "</room></map>";
}

// Holds what the tests share on top of the game and core of WorldTest: opening a text, catching
// its error, and finding objects wherever the load has put them.
class MapLoaderTest : public WorldTest {
 protected:
  // The name is put in front of the error messages, which is how the malformed cases can expect
  // texts starting with "bad: ".
  void load(const std::string& text, const std::string& name = "fixture") { game->openDocument(text, name); }
  // Returns the message of a refused document and an empty string when the load succeeds, so a
  // document accepted by mistake fails the caller's comparison. Only LevelDocumentError is caught;
  // another exception type leaves the helper and fails the test.
  std::string errorOf(const std::string& text, const std::string& name = "bad") {
    try {
      load(text, name);
    } catch (const LevelDocumentError& e) {
      return e.what();
    }
    return "";
  }
  // The level's objects: those filed in the grid and those the camera shows in the view.
  std::vector<TK_GameObject*> levelObjects() {
    // The two sources must not overlap: an object both filed and shown would be listed twice and
    // upset the count of four in the first test.
    std::vector<TK_GameObject*> all = core->objectsGrid->getAllObjects();
    for (TK_Layer* layer : core->layerList)
      if (layer->objectList)
        for (TK_ObjectPointer* p = layer->objectList->firstItem; p; p = p->next) all.push_back(p->object);
    return all;
  }
  // Objects by name (the registry holds only the last of equal ids).
  TK_GameObject* objectNamed(const std::string& name) {
    // Gives the first match, so names have to differ within a test document. ADD_FAILURE records a
    // missing name without ending the test, and the caller then receives null.
    for (TK_GameObject* o : levelObjects())
      if (o->name() == name) return o;
    ADD_FAILURE() << "no object " << name;
    return nullptr;
  }
};

// Loads one fixture that exercises the whole reader, then follows it from the map down to tiles,
// bodies, objects, joints, room settings, grid cells and traces. The expected numbers belong to
// two_rooms.xml, so a change to that text has to be matched here.
TEST_F(MapLoaderTest, AFixtureLevelLoadsRoomsTilesObjectsJointsAndTheCurrentRoom) {
  load(readFixture("two_rooms.xml"), "two_rooms");

  TK_Map& map = *core->map;
  ASSERT_EQ(map.cols, 2u);
  ASSERT_EQ(map.rows, 1u);
  TK_Room* first = map.getRoom(0, 0);
  TK_Room* second = map.getRoom(1, 0);
  ASSERT_TRUE(first && second);
  // A room is ten tiles of 70 px wide, so the room in column 1 starts at 10 * 70 = 700.
  EXPECT_EQ(second->x, 700);
  EXPECT_EQ(core->currentRoom(), first);
  EXPECT_EQ(core->_currentRoomCell->col, 0);
  EXPECT_EQ(core->levelSettings.get("levelTime")->asString(), "60");
  EXPECT_EQ(core->levelSettings.get("title")->asString(), "Fixture");

  // Every code re-encodes to the document's; hidden, unknown and empty codes are left out,
  // tokens past the tenth and rows past the seventh are not read.
  const char* rows[] = {"* * * * * * * * * *",
                        "Cba Ccb Cdc Cea Cfa * * * * *",
                        "Cga Cha Cia Cja * * * * * *",
                        "Cka Cla Cma Cna Coa Cpa Cqa Cra * *",
                        "Csa Cta Cua Cva Cwa Cxa Cya Cza * *",
                        "CAa CBa CCa CDa CEa CFa CGa CHa * *",
                        "CIa CIa-Fba Cba-Gba-Fbb Gbc * Cba * * * Cbb"};
  for (std::uint32_t r = 0; r < 7; ++r) EXPECT_EQ(rowString(*first, r), rows[r]) << "row " << r;
  EXPECT_EQ(rowString(*second, 0), "Cba * * * * * * * * Cba");

  // Column 2 of row 6 reads "Cba-Gba-Fbb", and the last code of a stack is its top tile. In "Fbb"
  // the letter F selects the Decor material and each "b" counts as 1, with "a" as 0.
  TK_Tile* top = first->stack(2, 6)->back();
  EXPECT_EQ(top->toString(), "TK_Tile [Decor, 1, 1]");
  // Tile positions follow from the cell at 70 px a tile: 2 * 70 = 140 and 6 * 70 = 420.
  EXPECT_EQ(top->x, 140u);
  EXPECT_EQ(top->y, 420u);
  // Global columns count on across rooms: ten columns of the first room plus local column 9 make
  // 19.
  EXPECT_EQ(second->stack(9, 0)->front()->globalCol, 19u);

  // Tile bodies: one per tile of a material with physics, none for the decoration.
  EXPECT_TRUE(first->created);
  // Column 1 of row 6 is "CIa-Fba": index 0 is the tile with physics, index 1 the decoration lying
  // on it.
  EXPECT_TRUE(first->stack(1, 6)->at(0)->hasBody);
  EXPECT_FALSE(first->stack(1, 6)->at(1)->hasBody);

  // Objects, their ids and variables of every type.
  auto* box = dynamic_cast<TestBox*>(TK_GameObject::getObjectByID(1));
  auto* lever = dynamic_cast<TestLever*>(TK_GameObject::getObjectByID(2));
  auto* bush = dynamic_cast<TK_SpriteObject*>(TK_GameObject::getObjectByID(3));
  auto* marker = dynamic_cast<TestMarker*>(TK_GameObject::getObjectByID(4));
  // A failed cast gives null just as an unknown id does, so this checks both that the ids exist
  // and that each object got its class. It has to stop the test, since the pointers are used
  // below.
  ASSERT_TRUE(box && lever && bush && marker);
  EXPECT_EQ(TK_GameObject::getObjectByID(8), nullptr);  // its layer is not the core's
  EXPECT_EQ(TK_GameObject::getObjectByID(9), nullptr);  // its class is not registered
  EXPECT_EQ(box->name(), "crate");
  EXPECT_EQ(marker->name(), "testmarker");
  EXPECT_EQ(box->x(), 350);
  // Object positions are kept in map coordinates: 1050 lies 350 px into the second room, which
  // starts at 700.
  EXPECT_EQ(marker->x(), 1050);
  EXPECT_EQ(marker->y(), -20);
  EXPECT_TRUE(box->heavy);
  EXPECT_EQ(box->count, 8);
  EXPECT_EQ(box->weight, 3u);
  EXPECT_DOUBLE_EQ(box->speed, 2.5);
  EXPECT_EQ(box->label, "hello");
  EXPECT_DOUBLE_EQ(box->settings.power, 4);
  EXPECT_EQ(box->created, 1);
  EXPECT_EQ(box->bodies.size(), 1u);
  EXPECT_TRUE(lever->flipH());
  // A horizontal flip is carried by the sign of the scale as well as by the flag.
  EXPECT_LT(lever->scaleX(), 0);
  EXPECT_EQ(bush->type, "sprite_object");
  EXPECT_EQ(bush->className, "Bush_1");
  EXPECT_TRUE(bush->staticBounds);
  EXPECT_EQ(bush->layer, core->findLayer("Static_Back"));

  // The joint: completed when the lever was read, named, with the lever's sync.
  TK_Joint* joint = TK_Joint::getJointByID(1);
  ASSERT_TRUE(joint);
  EXPECT_EQ(joint->name(), "joint_1");
  EXPECT_EQ(joint->firstObject, box);
  EXPECT_EQ(joint->secondObject, lever);
  ASSERT_TRUE(box->relationships && lever->relationships);
  // A joint is entered on both of its objects, each listing the other, while the sync below runs
  // one way: the lever becomes a child of the box.
  EXPECT_EQ(*box->relationships, std::vector<TK_GameObject*>{lever});
  EXPECT_EQ(*lever->relationships, std::vector<TK_GameObject*>{box});
  EXPECT_EQ(box->jointsList->firstItem->object, lever);
  EXPECT_EQ(lever->jointsList->firstItem->object, box);
  EXPECT_EQ(box->syncedChildren, std::vector<TK_PhysicObject*>{lever});  // the lever's autoSycnJoints

  // The disabled room's settings: "1" sets a flag, "true" reads as 0.
  EXPECT_TRUE(second->settings->disabled);
  EXPECT_FALSE(second->settings->hidden);
  EXPECT_DOUBLE_EQ(second->settings->focusMode, 2);

  // Grid cells (one per room): every object outside the view is filed by its bounds; the first
  // camera pass showed the others.
  TK_ObjectsGrid& grid = *core->objectsGrid;
  EXPECT_EQ(grid.cols, 2u);
  EXPECT_EQ(grid.rows, 1u);
  // Ids 1 to 4 and nothing else: the objects with ids 8 and 9 were left out while the rest of the
  // level still loaded.
  EXPECT_EQ(levelObjects().size(), 4u);
  EXPECT_EQ(grid.getObjectsFromRoom(second)->size(), 1u);
  EXPECT_EQ(grid.cell(1, 0)->length(), 1u);

  // What was left out was traced.
  std::vector<std::string> lines = takeTraces();
  auto traced = [&](const std::string& part) {
    for (const std::string& l : lines)
      if (l.find(part) != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(traced("Unable to set nothing in TK_GameObject [crate]"));
  EXPECT_TRUE(traced("class \"Ghost\" is not registered"));
  EXPECT_TRUE(traced("no layer \"Nowhere\""));
}

// The documents list column 1 before column 0, so "last read" and "highest column" give different
// answers and only the reading order can satisfy the checks.
TEST_F(MapLoaderTest, TheStartRoomIsTheLastSelectedOrElseTheLastRoomRead) {
  auto doc = [](int firstSelected, int secondSelected) {
    return "<map cols=\"2\" rows=\"1\"><room col=\"1\" row=\"0\" background=\"None\" selected=\"" +
           std::to_string(firstSelected) + "\"/><room col=\"0\" row=\"0\" background=\"None\" selected=\"" +
           std::to_string(secondSelected) + "\"/></map>";
  };
  // Nothing is selected, so the room read last wins, which is column 0.
  load(doc(0, 0));
  EXPECT_EQ(core->_currentRoomCell->col, 0);
  load(doc(1, 0));
  EXPECT_EQ(core->_currentRoomCell->col, 1);
  // With both selected the later one, column 0, wins. The load before left column 1 current, so a
  // stale value would be noticed.
  load(doc(1, 1));
  EXPECT_EQ(core->_currentRoomCell->col, 0);
}

// Four boxes cover a negative id, the same id twice and no id at all; the last one carries a joint
// that refers to the doubled id.
TEST_F(MapLoaderTest, ObjectIdsAreGivenAsTheDocumentSaysAndTheLaterDuplicateTakesTheJoint) {
  load(level("<layers><layer name=\"Dynamic_Front\">"
             "<object className=\"TestBox\" type=\"physic_object\" id=\"-4\" name=\"a\"><position x=\"0\" y=\"0\"/></object>"
             "<object className=\"TestBox\" type=\"physic_object\" id=\"7\" name=\"b\"><position x=\"0\" y=\"0\"/></object>"
             "<object className=\"TestBox\" type=\"physic_object\" id=\"7\" name=\"c\"><position x=\"0\" y=\"0\"/></object>"
             "<object className=\"TestBox\" type=\"physic_object\" name=\"d\"><position x=\"0\" y=\"0\"/>"
             "<joints><joint id=\"5\" objectID=\"7\" name=\"\"/></joints></object>"
             "</layer></layers>"));
  EXPECT_EQ(objectNamed("a")->id, 1);  // a negative id counts as 0
  // The second box with id 7 replaces the first in the lookup by id, but the first still exists as
  // an object, which is why it is looked up by name below.
  EXPECT_EQ(TK_GameObject::getObjectByID(7)->name(), "c");
  // An object without an id gets one more than the largest id so far: 7 + 1 = 8.
  EXPECT_EQ(objectNamed("d")->id, 8);
  TK_Joint* joint = TK_Joint::getJointByID(5);
  ASSERT_TRUE(joint);
  // An empty joint name is replaced by "joint_" and the joint's id.
  EXPECT_EQ(joint->name(), "joint_5");
  // The object named by objectID becomes the first of the pair and the one containing the joint
  // element the second.
  EXPECT_EQ(joint->firstObject->name(), "c");
  EXPECT_EQ(joint->secondObject->name(), "d");
  EXPECT_EQ(objectNamed("b")->relationships, nullptr);
}

// 2147483647 is the largest 32-bit signed integer, so "largest plus one" has no value left to
// give, and the search turns to the smallest id not in use.
TEST_F(MapLoaderTest, ObjectsAfterTheLargestIdTakeTheSmallestFreeIdAndJointsFindThem) {
  load(level("<layers><layer name=\"Dynamic_Front\">"
             "<object className=\"TestBox\" type=\"physic_object\" id=\"2147483647\" name=\"a\"><position x=\"0\" y=\"0\"/></object>"
             "<object className=\"TestBox\" type=\"physic_object\" name=\"b\"><position x=\"0\" y=\"0\"/></object>"
             "<object className=\"TestBox\" type=\"physic_object\" id=\"2\" name=\"c\"><position x=\"0\" y=\"0\"/></object>"
             "<object className=\"TestBox\" type=\"physic_object\" name=\"d\"><position x=\"0\" y=\"0\"/>"
             "<joints><joint id=\"1\" objectID=\"1\" name=\"\"/></joints></object>"
             "</layer></layers>"));
  EXPECT_EQ(objectNamed("a")->id, 2147483647);
  EXPECT_EQ(objectNamed("b")->id, 1);
  // Box "b" took 1 and the document gave 2 to "c", so 3 is the smallest id left.
  EXPECT_EQ(objectNamed("d")->id, 3);
  // The joint refers to id 1, which no element of the document writes. It still finds "b", so
  // joints are resolved against the ids handed out during loading.
  TK_Joint* joint = TK_Joint::getJointByID(1);
  ASSERT_TRUE(joint);
  EXPECT_EQ(joint->firstObject->name(), "b");
  EXPECT_EQ(joint->secondObject->name(), "d");
}

// Runs a table of faulty texts through one game and core. State left behind by a refused document
// would therefore show in its own checks or disturb a later case.
TEST_F(MapLoaderTest, MalformedDocumentsAreRejectedWithTheirElementAndTheCoreStaysEmptyAndReusable) {
  // The object element is left open on purpose: each case that uses it adds its joints and closes
  // it.
  const std::string box = "<object className=\"TestBox\" type=\"physic_object\" id=\"1\"><position x=\"1\" y=\"1\"/>";
  struct Case {
    const char* what;
    std::string text;
    // Searched for anywhere in the error text, so a case may give just the part that matters and
    // leave out the position and element before it.
    const char* message;
  } cases[] = {
      {"not XML", "<map cols=\"1\" rows=\"1\"><room", "bad: line 1: the text is not an XML document"},
      {"not a level", "<level/>", "<level>: the root element of a level is <map>"},
      {"no rooms", "<map cols=\"1\" rows=\"1\"><settings levelTime=\"30\"/></map>", "the level has no room"},
      {"room outside", "<map cols=\"1\" rows=\"1\">\n<room col=\"1\" row=\"0\" background=\"None\"/></map>",
       "bad: line 2: <room col=\"1\" row=\"0\" background=\"None\">: the room lies outside the map of 1 x 1 rooms"},
      {"two rooms in a cell",
       "<map cols=\"1\" rows=\"1\"><room col=\"0\" row=\"0\" background=\"None\"/>"
       "<room col=\"0\" row=\"0\" background=\"None\"/></map>",
       "a second room in column 0, row 0"},
      {"huge map", "<map cols=\"65\" rows=\"1\"><room col=\"0\" row=\"0\" background=\"None\"/></map>",
       "the map is too large: cols must lie between 0 and 64"},
      {"negative map", "<map cols=\"1\" rows=\"-1\"><room col=\"0\" row=\"0\" background=\"None\"/></map>",
       "the map is too large: rows"},
      {"bad tile token", level("<tiles><row string=\"Cba Cbaa *\"/></tiles>"),
       "bad tile code \"Cbaa\" in column 1"},
      {"a tower of tiles", level("<tiles><row string=\"* " + [] {
         std::string s = "Cba";
         // One code and 32 repeats make 33 tiles, one above the limit. The "* " in front moves the
         // stack to column 1, the column named in the message.
         for (int i = 0; i < 32; ++i) s += "-Cba";
         return s;
       }() + "\"/></tiles>"),
       "the cell in column 1 stacks more than 32 tiles"},
      {"smoothing on a physics object",
       level("<layers><layer name=\"Dynamic_Front\"><object className=\"TestBox\" type=\"physic_object\" "
             "smoothing=\"1\"><position x=\"1\" y=\"1\"/></object></layer></layers>"),
       "smoothing is an attribute of sprite objects only"},
      {"joint to a missing id",
       level("<layers><layer name=\"Dynamic_Front\">" + box +
             "<joints><joint id=\"1\" objectID=\"6\"/></joints></object></layer></layers>"),
       "joint 1 names object id 6, which no object of the level has"},
      {"joint on three objects",
       level("<layers><layer name=\"Dynamic_Front\">" + box +
             "<joints><joint id=\"1\" objectID=\"2\"/></joints></object>"
             "<object className=\"TestBox\" type=\"physic_object\" id=\"2\"><position x=\"1\" y=\"1\"/>"
             "<joints><joint id=\"1\" objectID=\"1\"/></joints></object>"
             "<object className=\"TestBox\" type=\"physic_object\" id=\"3\"><position x=\"1\" y=\"1\"/>"
             "<joints><joint id=\"1\" objectID=\"1\"/></joints></object></layer></layers>"),
       "joint 1 links more than two objects"},
      {"unknown background", "<map cols=\"1\" rows=\"1\"><room col=\"0\" row=\"0\" background=\"Nope\"/></map>",
       "background \"Nope\" names no registered class"},
      {"no background", "<map cols=\"1\" rows=\"1\"><room col=\"0\" row=\"0\"/></map>",
       "the room has no background"},
      {"unknown common background",
       "<map cols=\"1\" rows=\"1\" commonBackground=\"Nope\"><room col=\"0\" row=\"0\" background=\"None\"/></map>",
       "commonBackground \"Nope\" names no registered class"},
      {"sprite without picture",
       level("<layers><layer name=\"Static_Back\"><object className=\"NoSuchPicture\" type=\"sprite_object\">"
             "<position x=\"1\" y=\"1\"/></object></layer></layers>"),
       "the sprite's picture"},
      {"object without position",
       level("<layers><layer name=\"Dynamic_Front\"><object className=\"TestBox\" type=\"physic_object\"/>"
             "</layer></layers>"),
       "the object has no <position>"},
      {"too many objects in a room", level("<layers><layer name=\"Dynamic_Front\">" + [] {
         std::string s;
         // The "<=" is needed: it writes one object more than the limit, 257 against 256. They
         // carry no ids, so repeated ids play no part in the case.
         for (std::uint32_t i = 0; i <= LevelDocumentReader::MAX_ROOM_OBJECTS; ++i)
           s += "<object className=\"TestBox\" type=\"physic_object\"><position x=\"1\" y=\"1\"/></object>";
         return s;
       }() + "</layer></layers>"),
       "the room holds more than 256 objects"},
      {"rotation not a number",
       level("<layers><layer name=\"Dynamic_Front\"><object className=\"TestBox\" type=\"physic_object\">"
             "<position x=\"1\" y=\"1\" rotation=\"left\"/></object></layer></layers>"),
       "attribute rotation is not a number: \"left\""},
  };
  for (const Case& c : cases) {
    std::string message = errorOf(c.text);
    // errorOf() returns an empty string for an accepted document, so such a case fails here as
    // well.
    EXPECT_NE(message.find(c.message), std::string::npos) << c.what << ": " << message;
    EXPECT_EQ(message.rfind("bad: ", 0), 0u) << c.what << ": the message names the document";
    EXPECT_FALSE(core->levelOpen()) << c.what;
    EXPECT_TRUE(core->map->rooms.empty()) << c.what;
    EXPECT_EQ(TK_Joint::getAllJoints().size(), 0u) << c.what;
    // A body surviving from a half-built level would raise this count above one.
    EXPECT_EQ(game->physicSpace().bodies().size(), 1u) << c.what << ": only the ground body";
  }
  takeTraces();
  // A valid level opened on the same core after all the refusals shows that it can still be used.
  load(readFixture("two_rooms.xml"));
  EXPECT_TRUE(core->map->getRoom(1, 0));
  EXPECT_TRUE(TK_GameObject::getObjectByID(2));
}

// The error has to be raised before the open level is taken down. Comparing the pointer, not just
// looking for id 1, tells the kept object from one built anew.
TEST_F(MapLoaderTest, ABadDocumentLeavesAnOpenLevelAsItWas) {
  load(readFixture("two_rooms.xml"));
  TK_GameObject* box = TK_GameObject::getObjectByID(1);
  EXPECT_NE(errorOf("<map cols=\"1\" rows=\"1\"></map>"), "");
  EXPECT_EQ(TK_GameObject::getObjectByID(1), box);
  EXPECT_FALSE(box->isDestroyed());
  EXPECT_TRUE(core->map->getRoom(1, 0));
}

// A code of the right length that names nothing is dropped with a trace, unlike the four-character
// "Cbaa", which refuses the whole document.
TEST_F(MapLoaderTest, CodesOutsideTheTablesAreSkippedWithATrace) {
  load(level("<tiles><row string=\"Cba CZa C1a Cb# CIa\"/></tiles>"));
  // Skipped codes keep their columns, so "CIa" still lands in column 4. Columns 5 to 9 have no
  // token and stay empty.
  EXPECT_EQ(rowString(*core->map->getRoom(0, 0), 0), "Cba * * * CIa * * * * *");
  std::vector<std::string> lines = takeTraces();
  ASSERT_EQ(lines.size(), 3u);
  // Shape letters run from a to z as 0 to 25 and from A to Z as 26 to 51, so "Z" is 51, while the
  // "I" of the accepted "CIa" is 34.
  EXPECT_NE(lines[0].find("tile code \"CZa\" in column 1 skipped: shape 51 is past the shape table"), std::string::npos)
      << lines[0];
  EXPECT_NE(lines[1].find("\"C1a\" in column 2 skipped: shape and variant are letters"), std::string::npos);
}

// Mixes values that fit their field with ones that do not, in a single object, so that a variable
// which cannot be set is shown not to stop those after it.
TEST_F(MapLoaderTest, VariablesFollowTheirTypesAndTheRestAreTracedAndSkipped) {
  load(level("<layers><layer name=\"Dynamic_Front\"><object className=\"TestBox\" type=\"physic_object\" id=\"1\">"
             "<position x=\"0\" y=\"0\"/><variables>"
             "<variable name=\"heavy\" type=\"boolean\" value=\"true\"/>"
             "<variable name=\"count\" type=\"number\" value=\"eight\"/>"
             "<variable name=\"label\" type=\"number\" value=\"3\"/>"
             "<variable name=\"count\" type=\"string\" value=\"12\"/>"
             "<variable name=\"missing.power\" type=\"number\" value=\"1\"/>"
             "<variable name=\"settings.nothing\" type=\"number\" value=\"1\"/>"
             "<variable name=\"speed\" type=\"date\" value=\"1\"/>"
             "<variable name=\"enableHotUpdate\" type=\"boolean\" value=\"1\"/>"
             "</variables></object></layer></layers>"));
  auto* box = dynamic_cast<TestBox*>(TK_GameObject::getObjectByID(1));
  ASSERT_TRUE(box);
  // "true" is no error for a boolean: it reads as false and leaves no trace, since only "1" sets a
  // flag.
  EXPECT_FALSE(box->heavy);
  // The number "eight" was refused, but the later string "12" was converted for the numeric field.
  EXPECT_EQ(box->count, 12);
  EXPECT_TRUE(box->enableHotUpdate());
  // Setting this variable has an effect beyond the flag: the object is now listed among the game's
  // hot objects.
  EXPECT_EQ(box->objectList, &game->hotObjects);
  // The list is compared whole and in document order, so it also shows that the unknown type
  // "date" is passed over without a trace. The object has no name in the document and is called by
  // its class name in lower case.
  EXPECT_EQ(takeTraces(), (std::vector<std::string>{"Unable to set count in TK_GameObject [testbox]",
                                                    "Unable to set label in TK_GameObject [testbox]",
                                                    "Unable to set missing.power in TK_GameObject [testbox]",
                                                    "Unable to set settings.nothing in TK_GameObject [testbox]"}));
}

// The first sprite combines exact size, rotation and a vertical flip; the second has a plain scale
// with a width and height that must be ignored.
TEST_F(MapLoaderTest, TransformsScaleFlipRotateAndSizeAsTheDocumentSays) {
  load(level("<layers><layer name=\"Static_Back\">"
             "<object className=\"Bush_1\" type=\"sprite_object\" id=\"1\" smoothing=\"1\"><position x=\"10.9\" y=\"20\" "
             "rotation=\"45\" sortingPriority=\"3\"/><dimensions exactSize=\"1\" scaleX=\"50\" width=\"80\" height=\"90\"/>"
             "<flip vertical=\"1\"/></object>"
             "<object className=\"Bush_1\" type=\"sprite_object\" id=\"2\"><position x=\"0\" y=\"0\"/>"
             "<dimensions exactSize=\"0\" scaleX=\"200\" scaleY=\"50\" width=\"1\" height=\"1\"/></object>"
             "</layer></layers>"));
  auto* a = dynamic_cast<TK_SpriteObject*>(TK_GameObject::getObjectByID(1));
  auto* b = dynamic_cast<TK_SpriteObject*>(TK_GameObject::getObjectByID(2));
  ASSERT_TRUE(a && b);
  // The fraction is cut off, not rounded: 10.9 becomes 10 where rounding would give 11.
  EXPECT_EQ(a->x(), 10);
  // Smoothing is accepted because this is a sprite object; the same attribute on a physics object
  // refuses the document.
  EXPECT_TRUE(a->smoothing());
  EXPECT_EQ(a->sortingPriority, 3u);
  EXPECT_NEAR(a->rotation(), 45, 1e-9);
  EXPECT_TRUE(a->flipV());
  EXPECT_LT(a->scaleY(), 0);  // the flip keeps the scale's size
  // Scales are written in percent: 200 gives 2 and 50 gives 0.5.
  EXPECT_DOUBLE_EQ(b->scaleX(), 2);
  EXPECT_DOUBLE_EQ(b->scaleY(), 0.5);  // width and height only with exactSize
}

// Uses the loader directly on single elements, without opening a new document, so the level loaded
// first stays in place and grows.
TEST_F(MapLoaderTest, ARoomOrAnObjectElementIsReadIntoTheOpenMap) {
  // A map need not fill all its cells. Column 1 is left without a room here so that addRoom() has
  // a free place.
  load("<map cols=\"2\" rows=\"1\"><room col=\"0\" row=\"0\" background=\"None\"/></map>");
  pugi::xml_document doc;
  // A pugixml node only refers to its document, so the document has to stay alive while the loader
  // reads first_child().
  doc.load_string("<room col=\"1\" row=\"0\" background=\"None\"><tiles><row string=\"Cba\"/></tiles></room>");
  TK_MapLoader loader(*core, 1, false);
  TK_Room* room = loader.addRoom(doc.first_child());
  EXPECT_EQ(core->map->getRoom(1, 0), room);
  EXPECT_EQ(rowString(*room, 0), "Cba * * * * * * * * *");
  // Adding a room leaves the current room alone, unlike a full load, where the last room read
  // becomes the start room.
  EXPECT_EQ(core->currentRoom(), core->map->getRoom(0, 0));
  // The same element again names a cell that is now taken, which is refused as it is within a
  // document.
  EXPECT_THROW(loader.addRoom(doc.first_child()), LevelDocumentError);

  pugi::xml_document object;
  object.load_string("<object className=\"TestBox\" type=\"physic_object\" id=\"4\"><position x=\"5\" y=\"6\"/></object>");
  // A lone object element has no room or layer around it to place it, so the caller passes both.
  TK_GameObject* box = loader.addObject(object.first_child(), room, core->findLayer("Dynamic_Back"));
  ASSERT_TRUE(box);
  // The x of 5 counts from the room's left edge: 700 + 5 = 705.
  EXPECT_EQ(box->x(), 705);
  EXPECT_EQ(box->layer, core->findLayer("Dynamic_Back"));
}

}  // namespace
}  // namespace world_test
