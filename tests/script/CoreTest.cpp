/*
 * Compares the world that the fixture sets up with literal tables, then loads one small room and
 * compares what the loader made of it. The early tests read the core, the sound player and the
 * definitions library without opening a level; the last one opens a document through the game and
 * follows its tile codes to tiles, bodies, views and trace lines. Layers and materials are
 * compared index by index, so their order is checked as well as their flags.
 */
#include <string>
#include <vector>

#include "physics/Shape.h"
#include "script/GameWorldFixture.h"
#include "script/constants/CallbackTypes.h"
#include "script/constants/Layers.h"
#include "script/media/Sounds.h"
#include "tavik/platform/display/TK_Layer.h"
#include "tavik/platform/map/TK_TileBody.h"
#include "tavik/platform/map/views/TK_BmdCompoundTileView.h"
#include "tavik/platform/media/TK_SoundPlayer.h"
#include "tavik/platform/utils/TK_Definitions.h"

namespace game_world {
namespace {

using CoreSetUp = GameWorld;

TEST_F(CoreSetUp, MakesTheSixLayersBackToFrontWithTheirFlags) {
  struct Row {
    const char* name;
    const char* type;
    bool useSorting, invertSorting, isStatic;
  } expected[] = {{"Ground_Back", "material", true, true, true},   {"Static_Back", "sprites", false, false, true},
                  {"Dynamic_Back", "objects", true, false, false}, {"Ground_Front", "material", true, false, true},
                  {"Grass", "material", true, false, true},        {"Dynamic_Front", "objects", true, false, false}};
  // The sizes must agree before the loop starts, because it indexes the core's list with the
  // table's own index.
  ASSERT_EQ(core->layerList.size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    const tavik::TK_Layer* layer = core->layerList[i];
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(layer->name, expected[i].name);
    EXPECT_EQ(layer->type(), expected[i].type);
    EXPECT_EQ(layer->useSorting, expected[i].useSorting);
    EXPECT_EQ(layer->invertSorting, expected[i].invertSorting);
    EXPECT_EQ(layer->isStatic, expected[i].isStatic);
  }
  // The name has a constant but no layer behind it, and the lookup answers null. The terrain room
  // below names the same layer to see its contents left out.
  EXPECT_EQ(core->findLayer(script::Layers::STATIC_FRONT), nullptr);
}

TEST_F(CoreSetUp, RegistersTheSevenMaterialsInTheirOrderOnTheirLayers) {
  struct Row {
    const char* code;
    const char* name;
    const char* layer;
    bool physics, hidden, sensor;
  } expected[] = {{"C", "TavikGround", "Ground_Front", true, false, false},
                  {"B", "Grass", "Grass", false, true, false},
                  {"E", "Spikes", "Grass", true, false, false},
                  {"D", "GroundBack", "Ground_Back", false, false, false},
                  {"F", "GroundTexture", "Ground_Back", false, false, false},
                  {"G", "Secret", "Ground_Front", true, false, true},
                  {"A", "Ground", "Ground_Front", true, false, false}};
  ASSERT_EQ(core->materials.size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    // Materials are numbered by their place in this order, so "C" is material 0 and "A" is
    // material 6. Moving a row changes the number that this lookup answers to.
    const tavik::TK_Material* m = core->getMaterial(static_cast<std::uint32_t>(i));
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(m->code, expected[i].code);
    EXPECT_EQ(m->name, expected[i].name);
    // A missing layer ends the test here, since the next line reads through the pointer.
    ASSERT_NE(m->layer, nullptr);
    EXPECT_EQ(m->layer->name, expected[i].layer);
    EXPECT_EQ(m->enablePhysic, expected[i].physics);
    EXPECT_EQ(m->hidden, expected[i].hidden);
    EXPECT_EQ(m->isSensor, expected[i].sensor);
  }
  // Both sides are pointers: the spikes must refer to the registered ground material itself, not
  // to one that merely looks the same.
  EXPECT_EQ(spikes->groundMaterial, ground);
}

TEST_F(CoreSetUp, RegistersEverySoundOfTheListWithTheSoundPlayer) {
  // The count is settled first, which keeps the fixed indexes 33 and 30 below inside the list.
  ASSERT_EQ(script::Sounds::ARRAY.size(), 40u);
  EXPECT_EQ(script::Sounds::ARRAY[33], "SndSawSoft");
  EXPECT_EQ(script::Sounds::ARRAY[30], script::Sounds::PlatfromOpen);
  for (const std::string& sound : script::Sounds::ARRAY)
    EXPECT_NE(tavik::TK_SoundPlayer::getSound(sound), nullptr) << sound;
}

TEST_F(CoreSetUp, RegistersTheBackgroundPicturesByShortName) {
  for (const char* name : {"Background_1", "Background_2"}) {
    auto& library = tavik::TK_Definitions::library();
    auto it = library.find(name);
    ASSERT_NE(it, library.end()) << name;
    EXPECT_TRUE(it->second->artSymbol);
  }
}

// One room of every terrain material; a hidden grass code, a layer the core does not have and
// an object of an unknown class are left out by the loader.
constexpr const char* TERRAIN_ROOM = R"(<?xml version="1.0" encoding="utf-8"?>
<map cols="1" rows="1" commonBackground="None">
  <settings levelTime="30"/>
  <room background="None" name="room_0_0" col="0" row="0" selected="1">
    <tiles>
      <row string="* * * * * * * * * * "/>
      <row string="* * * * * * * * * * "/>
      <row string="* * * * * * * * * * "/>
      <row string="* * * * * * * * * * "/>
      <row string="* Dba Fca Fba Gbb Aba Bba * * * "/>
      <row string="* * * * * * Efa * * * "/>
      <row string="Cba Cba Cba Cba Cba Cba Cba Cba Cba Cba "/>
    </tiles>
    <layers>
      <layer name="Static_Front" type="sprites">
        <object name="bush" id="1" className="Bush_1" type="sprite_object" selected="0" smoothing="0">
          <position x="95" y="420" rotation="0"/>
        </object>
      </layer>
      <layer name="Dynamic_Front" type="objects">
        <object name="ghost" id="2" className="Ghost" type="physic_object">
          <position x="140" y="300" rotation="0"/>
        </object>
      </layer>
    </layers>
  </room>
</map>)";

// A tile code starts with its material's letter, and its place in the string gives the column.
// Counting from zero, "Dba" is column 1 of row 4 and "Efa" is column 6 of row 5.
TEST_F(CoreSetUp, LoadsATerrainRoomOntoTheMaterialsLayersWithTheirBodies) {
  game->openDocument(TERRAIN_ROOM, "terrain");
  tavik::TK_Room* r = room();
  ASSERT_NE(r, nullptr);
  // The lambda returns a value, so it can only use EXPECT; the fatal gtest macros need a function
  // returning void. It may therefore hand back null, and the ASSERT after the five lookups has to
  // come before any tile is used.
  auto only = [&](std::uint32_t c, std::uint32_t row, char code) -> tavik::TK_Tile* {
    tavik::TK_Tile* t = material(code)->getTileAt(r, c, row);
    EXPECT_NE(t, nullptr) << code << " at " << c;
    return t;
  };
  // "Bba" was skipped: the only grass is the ground's own.
  EXPECT_EQ(grass->getTileAt(r, 6, 4), nullptr);
  // This cell is written "Cba", without a grass code, so the grass found in it was made along with
  // the ground.
  EXPECT_NE(grass->getTileAt(r, 0, 6), nullptr);

  tavik::TK_Tile* back = only(1, 4, 'D');
  tavik::TK_Tile* texture = only(2, 4, 'F');
  tavik::TK_Tile* secret = only(4, 4, 'G');
  tavik::TK_Tile* plain = only(5, 4, 'A');
  tavik::TK_Tile* spike = only(6, 5, 'E');
  ASSERT_TRUE(back && texture && secret && plain && spike);

  // Bodies follow the physics flag of the material table: D and F are registered without it, while
  // G, A and E have it. The sensor flag of G shows up again on the shapes of its body.
  EXPECT_FALSE(back->hasBody);
  EXPECT_FALSE(texture->hasBody);
  ASSERT_TRUE(secret->hasBody);
  for (const auto& shape : secret->body->body->shapes()) EXPECT_TRUE(shape->sensor());
  EXPECT_TRUE(secret->body->body->hasCallbackType(script::CallbackTypes::SECRET));
  ASSERT_TRUE(plain->hasBody);
  EXPECT_TRUE(plain->body->body->hasCallbackType(script::CallbackTypes::GROUND));
  ASSERT_TRUE(spike->hasBody);
  EXPECT_TRUE(spike->body->body->hasCallbackType(script::CallbackTypes::SPIKES));
  ASSERT_TRUE(groundAt(0, 6)->hasBody);

  // The texture material draws the whole cell whatever the shape.
  auto* view = dynamic_cast<tavik::TK_BmdCompoundTileView*>(texture->view);
  // The cast gives null for a view of another class, so this also checks which kind of view the
  // tile received.
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->alwaysRectTexture);
  EXPECT_EQ(*material('F')->getTileName(*texture), "GroundBack_RV1_1");

  int skippedLayer = 0, skippedObject = 0;
  for (const std::string& line : traces) {
    if (line.find("Static_Front") != std::string::npos) ++skippedLayer;
    if (line.find("\"Ghost\"") != std::string::npos) ++skippedObject;
  }
  // Exactly one line each: the loader has to report what it leaves out, and may not report it
  // twice. The ghost sits on a layer that does exist, so its class is what gets it skipped.
  EXPECT_EQ(skippedLayer, 1);
  EXPECT_EQ(skippedObject, 1);
}

}  // namespace
}  // namespace game_world
