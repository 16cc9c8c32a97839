#include <gtest/gtest.h>

#include <algorithm>

#include "levels/LevelChecker.h"
#include "levels/LevelGeometry.h"
#include "levels/LevelVocabulary.h"
#include "tools/levels/LevelText.h"

namespace {

using namespace leveltools;
using levels_test::edited;
using levels_test::joinedLines;
using levels_test::shippedLevel;

// Whether one failure line holds every part.
bool reports(const CheckResult& r, const std::vector<std::string>& parts) {
  return std::any_of(r.failures.begin(), r.failures.end(), [&](const std::string& line) {
    return std::all_of(parts.begin(), parts.end(), [&](const std::string& p) { return line.find(p) != std::string::npos; });
  });
}

const char* const kHero =
    "        <object name=\"hero\" id=\"1\" className=\"Hero\" type=\"physic_object\" selected=\"0\">\n"
    "          <position x=\"140\" y=\"391\"/>\n"
    "          <flip horisontal=\"0\"/>\n"
    "        </object>\n";

TEST(LevelChecker, EverySlotPassesTheRulesAndItsOwnRow) {
  CheckOptions options{levels_test::artDir()};
  for (int n = 1; n <= 30; ++n) {
    const LevelExpectation* row = expectationFor(n);
    ASSERT_NE(row, nullptr) << n;
    EXPECT_EQ(row->placeholder, n != 1 && (n < 10 || n > 15)) << n;
    CheckResult r = checkLevel(shippedLevel(n), "Level_" + std::to_string(n) + ".xml", row, options);
    EXPECT_TRUE(r.ok()) << "level " << n << joinedLines(r.failures);
  }
}

// Broken copies of level 1, each with the message that names the fault, its room and object.
TEST(LevelChecker, RejectsBrokenCopiesOfLevelOneNamingTheRoomAndObject) {
  const std::string level1 = shippedLevel(1);
  struct Case {
    const char* what;
    std::string text;
    std::vector<std::string> message;  // parts of one failure line
  };
  const Case cases[] = {
      {"a missing hero", edited(level1, kHero, ""), {"Level_1.xml: line 2: ", "the level has no Hero"}},
      {"a second hero",
       edited(level1, kHero, std::string(kHero) + edited(kHero, "id=\"1\"", "id=\"30\"")),
       {"room 2,1: Hero id 30 at (140, 391): ", "a second Hero"}},
      {"two selected rooms",
       edited(level1, "name=\"room_1_1\" col=\"1\" row=\"1\" selected=\"0\"", "name=\"room_1_1\" col=\"1\" row=\"1\" selected=\"1\""),
       {"room 2,1: ", "a second selected room (room 1,1 is selected already)"}},
      {"the hero outside the start room",
       edited(edited(level1, "col=\"2\" row=\"1\" selected=\"1\"", "col=\"2\" row=\"1\" selected=\"0\""),
              "col=\"3\" row=\"1\" selected=\"0\"", "col=\"3\" row=\"1\" selected=\"1\""),
       {"room 3,1: ", "the selected room must be the room of the Hero (room 2,1)"}},
      {"a bad token", edited(level1, "Cba- Cba- Cba-", "Cba- C#a- Cba-"),
       {"line 29: room 2,1: cell 1,6: bad token \"C#a-\": material TavikGround has no shape \"#\""}},
      {"a code of no material", edited(level1, "Cba- Cba- Cba-", "Cba- Xba- Cba-"),
       {"room 2,1: cell 1,6: bad token \"Xba-\": \"X\" is no material letter"}},
      {"a variant the material lacks", edited(level1, "* * * * * * * * * Cba \"/>", "* * * * * * * * * Cbb \"/>"),
       {"room 1,1: cell 9,0: bad token \"Cbb\"", "no picture variant \"b\""}},
      {"three dashes", edited(level1, "Cba- Cba- Cba-", "Cba- Cba---Fba Cba-"),
       {"room 2,1: cell 1,6: bad token \"Cba---Fba\""}},
      {"nine tokens", edited(level1, "Cba- Cba- Cba- Cba- Cba- Cba- Cba- Cba- Cba- Cba- ", "Cba- Cba- Cba- Cba- Cba- Cba- Cba- Cba- Cba- "),
       {"room 2,1: tile row 6: the row must hold exactly 10 cell tokens"}},
      {"a joint to nowhere",
       edited(level1, "<position x=\"245\" y=\"395\"/>\n",
              "<position x=\"245\" y=\"395\"/>\n          <joints>\n            <joint id=\"1\" name=\"joint_1\" sync=\"0\" "
              "objectID=\"99\"/>\n          </joints>\n"),
       {"room 2,1: Star id 7 at (245, 395): joint 1 names object id 99, which no object of the level has"}},
      {"a pickup inside solid ground", edited(level1, "<position x=\"245\" y=\"395\"/>", "<position x=\"245\" y=\"440\"/>"),
       {"room 2,1: Star id 7 at (245, 440): the star lies inside solid ground"}},
      {"the hero sunk into the floor", edited(level1, "<position x=\"140\" y=\"391\"/>", "<position x=\"140\" y=\"400\"/>"),
       {"room 2,1: Hero id 1 at (140, 400): the hero starts inside solid ground"}},
      {"an unknown class", edited(level1, "name=\"chest\" id=\"5\" className=\"Chest\"", "name=\"treasure\" id=\"5\" className=\"Treasure\""),
       {"room 2,1: Treasure id 5 at (140, 271): unknown class \"Treasure\""}},
      {"a registered class no level places",
       edited(level1, "name=\"chest\" id=\"5\" className=\"Chest\"", "name=\"heart\" id=\"5\" className=\"Heart\""),
       {"Heart id 5", "has no place in level documents"}},
      {"a class on the wrong layer",
       edited(edited(level1, kHero, ""), "      <layer name=\"Dynamic_Back\" type=\"objects\">\n",
              "      <layer name=\"Dynamic_Back\" type=\"objects\">\n" + std::string(kHero)),
       {"Hero id 1 at (140, 391): Hero stands on layer Dynamic_Front, not Dynamic_Back"}},
      {"a variable out of order",
       edited(level1, "<variable name=\"isVertical\" type=\"boolean\" value=\"0\"/>\n            <variable name=\"invertDirection\" type=\"boolean\" value=\"0\"/>",
              "<variable name=\"invertDirection\" type=\"boolean\" value=\"0\"/>\n            <variable name=\"isVertical\" type=\"boolean\" value=\"0\"/>"),
       {"Island id 2 at (140, 340): variable \"invertDirection\" is out of place"}},
      {"a boolean written as a word", edited(level1, "name=\"enableMovement\" type=\"boolean\" value=\"0\"", "name=\"enableMovement\" type=\"boolean\" value=\"false\""),
       {"Island id 2", "variable enableMovement is \"false\"; it is 0 or 1"}},
      {"attributes out of order", edited(level1, "<map cols=\"5\" rows=\"3\"", "<map rows=\"3\" cols=\"5\""),
       {"line 2: <map> has the attributes rows, cols, commonBackground"}},
      {"a room name that is not its cell", edited(level1, "name=\"room_3_1\"", "name=\"room_3\""),
       {"room 3,1: name is \"room_3\"; it must be \"room_3_1\""}},
      {"a disconnected room",
       edited(edited(level1, "name=\"room_3_1\" col=\"3\" row=\"1\"", "name=\"room_3_2\" col=\"3\" row=\"2\""), "rows=\"3\"", "rows=\"4\""),
       {"room 3,2: the room shares no edge with the group of room 1,1"}},
      {"a room on the outer ring", edited(level1, "name=\"room_1_1\" col=\"1\" row=\"1\"", "name=\"room_0_1\" col=\"0\" row=\"1\""),
       {"room 0,1: the room lies on the grid's outer ring"}},
      {"a decoration at another size", edited(level1, "width=\"85\" scaleX=\"100\" height=\"74\"", "width=\"80\" scaleX=\"100\" height=\"74\""),
       {"Bush_1 id 13 at (300, 420): width and height are 80 x 74; the picture is 85 x 74"}},
      {"the exit asking for more stars than placed", edited(level1, "name=\"stars\" type=\"number\" value=\"5\"", "name=\"stars\" type=\"number\" value=\"6\""),
       {"Exit id 6 at (560, 236): the exit asks for 6 stars; the level places only 5"}},
      {"an island that moves", edited(level1, "name=\"enableMovement\" type=\"boolean\" value=\"0\"", "name=\"enableMovement\" type=\"boolean\" value=\"1\""),
       {"room 2,1: Island id 2 at (140, 340): enableMovement is \"1\"; level 1 has \"0\""}},
      {"a star more in a side room",
       edited(level1, "<layers/>", "<layers>\n      <layer name=\"Dynamic_Back\" type=\"objects\">\n        <object name=\"star\" id=\"40\" className=\"Star\" type=\"physic_object\" selected=\"0\">\n          <position x=\"300\" y=\"200\"/>\n        </object>\n      </layer>\n    </layers>"),
       {"room 1,1: the room holds 1 Star; level 1 has 0 here"}},
      {"a stacked cell", edited(level1, "Cba- Cba- Cba-", "Cba-Fba Cba- Cba-"), {"Level_1.xml: line 2: the number of stacked cells is 1; level 1 has 0"}},
      {"a wall tile more", edited(level1, "<row string=\"* * * * * * * * * * \"/>", "<row string=\"Cba * * * * * * * * * \"/>"),
       {"the wall builder adds the rooms 1,0 (1 tiles), 1,2 (1 tiles), 2,0 (1 tiles)"}},
      {"a shared id between classes", edited(level1, "name=\"chest\" id=\"5\"", "name=\"chest\" id=\"7\""),
       {"Chest id 7 at (140, 271): id 7 is taken by Star in room 2,1"}},
  };
  for (const Case& c : cases) {
    CheckResult r = checkLevel(c.text, "Level_1.xml", expectationFor(1), CheckOptions{levels_test::artDir()});
    EXPECT_FALSE(r.ok()) << c.what;
    EXPECT_TRUE(reports(r, c.message)) << c.what << ":" << joinedLines(r.failures);
  }

  // Pictures of one background only go with it.
  CheckResult tree = checkLevel(edited(level1, "\"GameBackground\"", "\"GameBackground_2\""), "Level_1.xml", nullptr);
  EXPECT_TRUE(tree.ok()) << joinedLines(tree.failures) << ": bushes go with both backgrounds";
  std::string palm = edited(edited(level1, "name=\"bush_1\" id=\"13\" className=\"Bush_1\"", "name=\"palm_1\" id=\"13\" className=\"Palm_1\""),
                            "width=\"85\" scaleX=\"100\" height=\"74\"", "width=\"140\" scaleX=\"100\" height=\"207\"");
  EXPECT_TRUE(reports(checkLevel(palm, "x.xml", nullptr), {"Palm_1 id 13", "does not go with the background GameBackground"}));
}

TEST(LevelChecker, WhatTheLoaderRefusesIsReportedWithItsLine) {
  struct Case {
    const char* what;
    std::string text;
    std::string message;
  };
  const Case cases[] = {
      {"not XML", "<map cols=\"5\"", "x.xml: line 1: the text is not an XML document"},
      {"another root", "<level/>", "the root element of a level is <map>"},
      {"no room", "<map cols=\"5\" rows=\"3\" commonBackground=\"GameBackground\"><settings levelTime=\"30\"/></map>",
       "the level has no room"},
      {"a huge map", "<map cols=\"100000\" rows=\"3\"/>", "the map is too large"},
      {"a room outside the grid",
       edited(shippedLevel(1), "name=\"room_3_1\" col=\"3\" row=\"1\"", "name=\"room_7_1\" col=\"7\" row=\"1\""),
       "room 7,1: the room lies outside the map of 5 x 3 rooms"},
      {"two rooms in a cell",
       edited(shippedLevel(1), "name=\"room_3_1\" col=\"3\" row=\"1\"", "name=\"room_2_1\" col=\"2\" row=\"1\""),
       "room 2,1: a second room in the same cell"},
  };
  for (const Case& c : cases) {
    CheckResult r = checkLevel(c.text, "x.xml", nullptr);
    EXPECT_TRUE(reports(r, {c.message})) << c.what << ":" << joinedLines(r.failures);
  }
}

// A document of one grid row of rooms (columns 1 to n), each given its tile rows.
tavik::LevelDocument document(std::uint32_t cols, std::uint32_t rows,
                              const std::vector<std::tuple<int, int, std::vector<std::string>>>& rooms) {
  std::string text = "<map cols=\"" + std::to_string(cols) + "\" rows=\"" + std::to_string(rows) + "\">";
  for (const auto& [c, r, tileRows] : rooms) {
    text += "<room col=\"" + std::to_string(c) + "\" row=\"" + std::to_string(r) + "\" background=\"None\"><tiles>";
    for (const std::string& row : tileRows) text += "<row string=\"" + row + "\"/>";
    text += "</tiles></room>";
  }
  text += "</map>";
  tavik::LevelDocumentReader reader("walls", ROOM_COLS, ROOM_ROWS);
  pugi::xml_document xml;
  reader.parse(xml, text);
  return reader.read(xml);
}

std::string wallsOf(const LevelTerrain& t) {
  std::string out;
  for (const WallRoom& w : t.wallRooms()) {
    out += std::to_string(w.cell.col) + "," + std::to_string(w.cell.row) + ":";
    for (const CellRef& c : w.tiles) {
      out += ' ';
      out += std::to_string(c.col) + "." + std::to_string(c.row);
    }
    out += ";";
  }
  return out;
}

TEST(LevelTerrain, WallRoomsFollowTheWallBuilder) {
  const std::string empty = "* * * * * * * * * * ";
  const std::string floor = "* * * Cba Cba Cba * * * * ";
  struct Case {
    const char* what;
    tavik::LevelDocument doc;
    std::string walls;
  };
  const Case cases[] = {
      {"ground in columns 3 to 5 of the bottom row walls the cell below there only",
       document(3, 3, {{1, 1, {empty, empty, empty, empty, empty, empty, floor}}}), "1,2: 3.0 4.0 5.0;"},
      {"a background tile on the edge still asks for a wall",
       document(3, 3, {{1, 1, {"Dba * * * * * * * * * "}}}), "0,1: 9.0;1,0: 0.6;"},
      {"a corner cell between two rooms gets one tile from each",
       document(3, 3, {{1, 0, {empty, empty, empty, empty, empty, empty, "* * * * * * * * * Cba "}},
                       {2, 1, {"Cba * * * * * * * * * "}}}),
       "1,1: 9.0 9.0;2,0: 0.6 0.6;"},
      {"a wall room is no neighbour; cells outside the grid are never walled",
       document(2, 1, {{1, 0, {"Cba * * * * * * * * Cba "}}}), "0,0: 9.0;"},
      {"a room of the document, disabled or not, keeps its cell",
       document(3, 3, {{1, 0, {}}, {1, 1, {"Cba Cba * * * * * * * * "}}}), "0,1: 9.0;"},
  };
  for (const Case& c : cases) EXPECT_EQ(wallsOf(LevelTerrain(c.doc)), c.walls) << c.what;
}

TEST(LevelTerrain, SolidGroundFollowsTheTileShapes) {
  // Room 0,0: a lower-right triangle (TR1) in cell 0,0, spikes (RH2) in cell 1,0, a secret
  // block and a back ground square, which nothing meets, in cells 2,0 and 3,0.
  LevelTerrain t(document(1, 1, {{0, 0, {"Cga Efa Gba Dba * * * * * * "}}}));
  struct Case {
    double x, y;
    bool solid;
  };
  const Case cases[] = {{10, 10, false}, {60, 60, true}, {35, 36, true},  {105, 20, false},
                        {105, 50, true}, {175, 35, false}, {245, 35, false}, {350, 35, false}};
  for (const Case& c : cases) EXPECT_EQ(t.solidAt(c.x, c.y), c.solid) << c.x << "," << c.y;
  EXPECT_FALSE(t.circleInSolid(105, 35 - 29, 29)) << "a ball resting on the spikes' top";
  EXPECT_TRUE(t.circleInSolid(105, 35 - 25, 29));
}

TEST(LevelChecker, LevelNumbersComeFromSlotFileNames) {
  EXPECT_EQ(levelNumberOfName("levels/Level_1.xml"), 1);
  EXPECT_EQ(levelNumberOfName("Level_30.xml"), 30);
  for (const char* name : {"Level_31.xml", "Level_0.xml", "Level_01.xml", "Level_1.txt", "level_1.xml", "Level_.xml"})
    EXPECT_EQ(levelNumberOfName(name), 0) << name;
}

}  // namespace

namespace {

TEST(LevelChecker, CutAndGarbledCopiesAreRefusedWithoutACrash) {
  const std::string level1 = levels_test::shippedLevel(1);
  for (std::size_t cut = 0; cut < level1.size() - 8; cut += 37) {
    CheckResult r = leveltools::checkLevel(level1.substr(0, cut), "cut.xml", nullptr);
    EXPECT_FALSE(r.ok()) << "cut at " << cut;
  }
  // Every attribute value in turn replaced by text that no attribute takes.
  std::size_t edits = 0;
  for (std::size_t at = level1.find("=\""); at != std::string::npos; at = level1.find("=\"", at + 2)) {
    std::size_t end = level1.find('"', at + 2);
    for (const char* value : {"8.7", "-1", "99999999999", "", "x y"}) {
      std::string garbled = level1.substr(0, at + 2) + value + level1.substr(end);
      leveltools::checkLevel(garbled, "Level_1.xml", leveltools::expectationFor(1),
                             leveltools::CheckOptions{levels_test::artDir()});
      ++edits;
    }
  }
  EXPECT_GT(edits, 500u);
}

}  // namespace
