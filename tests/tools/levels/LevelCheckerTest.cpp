/*
 * Feeds level texts to the level checker and compares its failure lines with the expected ones.
 * The usual path loads a shipped level or a fixture, shows that it passes, changes one thing in
 * its text and asks for a single line that names the fault. Shipped levels are checked against
 * their own expectation row, while fixtures and invented texts get a null row and meet only the
 * general rules. The last part tests what lies beneath the checker: variable ranges, loader
 * refusals, wall rooms and solid ground computed from small documents, and slot file names. The
 * tests share no mutable state, so their order does not matter.
 */
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <algorithm>
#include <optional>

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
  // The parts may stand in any order, but they must all sit in the same line. Parts spread over
  // two failure lines do not count, so a right message about the wrong object is not accepted.
  // With no failures the answer is false, whatever the parts are.
  return std::any_of(r.failures.begin(), r.failures.end(), [&](const std::string& line) {
    return std::all_of(parts.begin(), parts.end(), [&](const std::string& p) { return line.find(p) != std::string::npos; });
  });
}

// This is the hero's exact text in level 1, indentation and line ends included, because the cases
// below find it by plain text search. They remove it, double it or move it to another layer. If
// the hero changes in the shipped level, this copy has to change with it.
const char* const kHero =
    "        <object name=\"hero\" id=\"1\" className=\"Hero\" type=\"physic_object\" selected=\"0\">\n"
    "          <position x=\"140\" y=\"391\"/>\n"
    "          <flip horisontal=\"0\"/>\n"
    "        </object>\n";

// Runs the 30 slots through the full check, each with its own row. A level edited on purpose
// therefore fails here until its row is brought up to date as well.
TEST(LevelChecker, EverySlotPassesTheRulesAndItsOwnRow) {
  CheckOptions options{levels_test::artDir()};
  for (int n = 1; n <= 30; ++n) {
    // A missing row ends the whole test through ASSERT, since the next check dereferences the
    // pointer. The later EXPECT checks let the loop go on, so one run lists every slot that fails.
    const LevelExpectation* row = expectationFor(n);
    ASSERT_NE(row, nullptr) << n;
    EXPECT_FALSE(row->placeholder) << n;
    CheckResult r = checkLevel(shippedLevel(n), "Level_" + std::to_string(n) + ".xml", row, options);
    EXPECT_TRUE(r.ok()) << "level " << n << joinedLines(r.failures);
  }
}

// Broken copies of level 1, each with the message that names the fault, its room and object.
TEST(LevelChecker, RejectsBrokenCopiesOfLevelOneNamingTheRoomAndObject) {
  // The text is loaded once and each case edits its own copy, so no case sees the change of
  // another.
  const std::string level1 = shippedLevel(1);
  struct Case {
    const char* what;
    std::string text;
    std::vector<std::string> message;  // parts of one failure line
  };
  // Some cases need two edits so that the wanted fault stands alone. The second hero gets id 30 to
  // avoid a shared id, and moving the selection clears room 2,1 before it selects room 3,1. The
  // disconnected room goes to row 2 and the map grows from 3 to 4 rows, because row 2 of 3 would
  // lie on the outer ring. Floor tiles in row 6 begin at y = 6 * 70 = 420: a star at 440 is inside
  // them, and a ball of radius 29 touches them at 391 but sinks 9 px at 400.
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
  // The row of level 1 is passed because several cases break no general rule and differ only from
  // that level, such as the moving island or the extra star. A copy may give further failure lines
  // besides the wanted one; the test asks only that the wanted one is among them.
  for (const Case& c : cases) {
    CheckResult r = checkLevel(c.text, "Level_1.xml", expectationFor(1), CheckOptions{levels_test::artDir()});
    EXPECT_FALSE(r.ok()) << c.what;
    EXPECT_TRUE(reports(r, c.message)) << c.what << ":" << joinedLines(r.failures);
  }

  // Pictures of one background only go with it.
  CheckResult tree = checkLevel(edited(level1, "\"GameBackground\"", "\"GameBackground_2\""), "Level_1.xml", nullptr);
  // Passing no row keeps the comparison with level 1 out of this check, so the changed background
  // is judged only by whether the level's pictures go with it.
  EXPECT_TRUE(tree.ok()) << joinedLines(tree.failures) << ": bushes go with both backgrounds";
  // The name, the class and the picture size change together. A palm left at the bush's 85 x 74
  // would carry a wrong size as a second fault.
  std::string palm = edited(edited(level1, "name=\"bush_1\" id=\"13\" className=\"Bush_1\"", "name=\"palm_1\" id=\"13\" className=\"Palm_1\""),
                            "width=\"85\" scaleX=\"100\" height=\"74\"", "width=\"140\" scaleX=\"100\" height=\"207\"");
  // The level keeps GameBackground here, so the palm is the object that does not fit. The message
  // has to name both the palm and the background.
  EXPECT_TRUE(reports(checkLevel(palm, "x.xml", nullptr), {"Palm_1 id 13", "does not go with the background GameBackground"}));
}

// The mechanism fixtures pass; a copy that gives one of their objects a wrong variable is refused
// with a line that names the object.
TEST(LevelChecker, RefusesWrongVariablesOfTheMechanismsNamingTheObject) {
  auto fixture = [](const std::string& name) {
    return levels_test::readText(std::string(RQ_SOURCE_DIR) + "/tests/fixtures/levels/" + name + ".xml");
  };
  // The untouched fixtures must pass first. Only then does a refused copy below show that the
  // edit, and not the fixture itself, caused the failure.
  for (const char* name : {"mech_spring", "mech_box_button", "mech_key_door", "mech_door_crush"}) {
    CheckResult r = checkLevel(fixture(name), name, nullptr);
    EXPECT_TRUE(r.ok()) << name << joinedLines(r.failures);
  }
  const std::string spring = fixture("mech_spring"), door = fixture("mech_key_door"), button = fixture("mech_box_button");
  // These prefixes tie each message to one object by class, id and position. Moving or renumbering
  // the spring or the door in its fixture means changing them here too.
  const std::string springAt = "Spring id 2 at (360, 420): ", doorAt = "Door id 3 at (525, 350): ";
  struct Case {
    const char* what;
    std::string text;
    std::vector<std::string> message;
  };
  // The cases cover the name, type, value, order and presence of a variable. Swapping angle and
  // power goes through the spare name "@": angle becomes @, power becomes angle, then @ becomes
  // power. Without that step both variables would be called angle after the first rename, and the
  // next edit could not tell them apart. The value 99999999999 consists of digits only, yet it
  // exceeds 4294967295, the largest unsigned 32-bit number, so it gets the same message as a word.
  const Case cases[] = {
      {"an unknown name", edited(spring, "name=\"power\"", "name=\"strength\""),
       {springAt, "Spring has no level variable \"strength\" (it carries angle, power)"}},
      {"a name of another class", edited(door, "name=\"opened\"", "name=\"active\""),
       {doorAt, "Door has no level variable \"active\""}},
      {"a number typed as a boolean", edited(spring, "name=\"angle\" type=\"number\"", "name=\"angle\" type=\"boolean\""),
       {springAt, "variable angle is of type \"number\", not \"boolean\""}},
      {"a boolean typed as a text", edited(door, "name=\"hasLock\" type=\"boolean\"", "name=\"hasLock\" type=\"string\""),
       {doorAt, "variable hasLock is of type \"boolean\", not \"string\""}},
      {"a word for a number", edited(spring, "value=\"700\"", "value=\"strong\""),
       {springAt, "variable power is \"strong\"; it is a whole number"}},
      {"a fraction for a whole number", edited(spring, "value=\"700\"", "value=\"700.5\""),
       {springAt, "variable power is \"700.5\"; it is a whole number"}},
      {"a number past 32 bits", edited(spring, "value=\"700\"", "value=\"99999999999\""),
       {springAt, "variable power is \"99999999999\"; it is a whole number"}},
      {"a flag out of its range", edited(door, "name=\"opened\" type=\"boolean\" value=\"0\"", "name=\"opened\" type=\"boolean\" value=\"2\""),
       {doorAt, "variable opened is \"2\"; it is 0 or 1"}},
      {"power before angle",
       edited(edited(edited(spring, "name=\"angle\"", "name=\"@\""), "name=\"power\"", "name=\"angle\""), "name=\"@\"",
              "name=\"power\""),
       {springAt, "variable \"power\" is out of place: Spring carries angle, power, in this order"}},
      {"a variable left out", edited(door, "<variable name=\"opened\" type=\"boolean\" value=\"0\"/>", ""),
       {doorAt, "Door lacks variable opened"}},
      {"a variable for a class without any",
       edited(button, "<position x=\"110\" y=\"420\"/>",
              "<position x=\"110\" y=\"420\"/><variables><variable name=\"pushed\" type=\"boolean\" value=\"1\"/></variables>"),
       {"Button id 3 at (110, 420): ", "Button has no level variables"}},
  };
  for (const Case& c : cases) {
    CheckResult r = checkLevel(c.text, "fixture.xml", nullptr);
    EXPECT_FALSE(r.ok()) << c.what;
    EXPECT_TRUE(reports(r, c.message)) << c.what << ":" << joinedLines(r.failures);
  }
}

// The lever, elevator, platform and cloud fixtures pass; copies with a wrong variable, paired
// levers that start on two sides or a lift whose travel leaves the map are refused naming the object.
TEST(LevelChecker, RefusesLeversLiftsPlatformsAndCloudsThatCannotWorkNamingTheObject) {
  auto fixture = [](const std::string& name) {
    return levels_test::readText(std::string(RQ_SOURCE_DIR) + "/tests/fixtures/levels/" + name + ".xml");
  };
  // As with the springs and doors, the unchanged fixtures have to pass, which gives the edited
  // copies below a clean starting point.
  for (const char* name : {"mech_cloud", "mech_platform", "mech_paired_levers", "mech_lever_door_elevator"}) {
    CheckResult r = checkLevel(fixture(name), name, nullptr);
    EXPECT_TRUE(r.ok()) << name << joinedLines(r.failures);
  }
  const std::string cloud = fixture("mech_cloud"), platform = fixture("mech_platform");
  const std::string levers = fixture("mech_paired_levers"), lift = fixture("mech_lever_door_elevator");
  const std::string liftAt = "Elevator id 4 at (420, 350): ";
  // Sets one variable by rewriting its name, type and value as a single piece of text. The type is
  // worked out from the old value: "0" or "1" means boolean, anything else means number. It
  // therefore cannot reach a number whose current value is 0 or 1. The new value plays no part in
  // this, so weight going from 3 to 0 stays a number.
  auto value = [](const std::string& text, const std::string& name, const std::string& from, const std::string& to) {
    return edited(text, "name=\"" + name + "\" type=\"" + (from == "0" || from == "1" ? "boolean" : "number") +
                            "\" value=\"" + from + "\"",
                  "name=\"" + name + "\" type=\"" + (from == "0" || from == "1" ? "boolean" : "number") + "\" value=\"" +
                      to + "\"");
  };
  // The lift with a lever of its own, which its linked lever pairs with.
  const std::string ownLever = value(lift, "hasLever", "0", "1");
  struct Case {
    const char* what;
    std::string text;
    std::vector<std::string> message;
  };
  // A lift travels (weight - 1) * 70 px. It stands at y 350 in a room of grid row 1, which is 490
  // + 350 = 840 on the map. Weight 14 gives 13 * 70 = 910, so rising reaches 840 - 910 = -70,
  // above the top. Weight 12 gives 770, and with isLifted set the travel goes down: 840 + 770 plus
  // the platform's 32 px is 1642, past the map's 3 * 490 = 1470. The lever pairs fail only because
  // their flips differ, 0 against 1.
  const Case cases[] = {
      {"a lever variable of another name", edited(levers, "name=\"flip\"", "name=\"flipH\""),
       {"Lever has no level variable \"flipH\" (it carries flip)"}},
      {"a cloud time below 0", value(cloud, "lifeTime", "40", "-1"),
       {"Cloud id 3 at (315, 334): ", "variable lifeTime is -1; it is at least 0"}},
      {"a rail of no nodes", value(lift, "weight", "3", "0"), {liftAt, "variable weight is 0; it is at least 1"}},
      {"a lift that never arrives", value(lift, "maxSpeed", "70", "0"), {liftAt, "variable maxSpeed is 0; it is at least 1"}},
      {"a platform that never slides in", value(platform, "hideSpeed", "50", "0"),
       {"Platform id 4 at (70, 316): ", "variable hideSpeed is 0; it is at least 1"}},
      {"a lift rising past the top of the map", value(lift, "weight", "3", "14"),
       {liftAt, "its travel of 910 px leaves the map: the platform spans y -70 to 872 of the map's 0 to 1470"}},
      {"a lift sinking past the bottom of the map", value(value(lift, "weight", "3", "12"), "isLifted", "0", "1"),
       {liftAt, "its travel of 770 px leaves the map: the platform spans y 840 to 1642"}},
      {"paired levers on two sides",
       edited(levers, "<position x=\"320\" y=\"210\" rotation=\"0\"/>\n          <variables>\n            <variable name=\"flip\" type=\"boolean\" value=\"0\"/>",
              "<position x=\"320\" y=\"210\" rotation=\"0\"/>\n          <variables>\n            <variable name=\"flip\" type=\"boolean\" value=\"1\"/>"),
       {"Lever id 3 at (490, 420): ", "joint 1 pairs this lever with Lever id 6, which starts on the other side (flip 0 and 1)"}},
      {"a lever and a lift's own lever on two sides", ownLever,
       {"Lever id 2 at (210, 420): ",
        "joint 2 pairs this lever with the own lever of Elevator id 4, which starts on the other side (flip 1, flipLever 0)"}},
  };
  for (const Case& c : cases) {
    CheckResult r = checkLevel(c.text, "fixture.xml", nullptr);
    EXPECT_FALSE(r.ok()) << c.what;
    EXPECT_TRUE(reports(r, c.message)) << c.what << ":" << joinedLines(r.failures);
  }
  // On one side, a lever and the lift's own lever pair well.
  CheckResult same = checkLevel(value(ownLever, "flipLever", "0", "1"), "fixture.xml", nullptr);
  // This is the counterpart of the last case: flipLever is now 1 like the linked lever's flip, so
  // the same pair is accepted. It shows that the refusal came from the differing sides and not
  // from the lift having a lever.
  EXPECT_TRUE(same.ok()) << joinedLines(same.failures);
}

// Checks the wording of a range fault and that both ends of a range belong to it: -90 passes for
// -90 to 90, while 90.5 does not. The text "north" gives no fault here, because a range judges
// only numbers; a value of the wrong kind is reported by a different check.
TEST(LevelVocabulary, ARangeNamesWhatItTakes) {
  using V = VariableRule;
  struct Case {
    VariableRule rule;
    const char* value;
    std::optional<std::string> fault;
  };
  const Case cases[] = {
      {V{"weight", V::Unsigned}, "0", std::nullopt},
      {V{"weight", V::Unsigned}.from(1), "0", "at least 1"},
      {V{"weight", V::Unsigned}.from(1), "1", std::nullopt},
      {V{"speed", V::Real}.upTo(2.5), "2.6", "at most 2.5"},
      {V{"angle", V::Real}.within(-90, 90), "-90", std::nullopt},
      {V{"angle", V::Real}.within(-90, 90), "90.5", "from -90 to 90"},
      {V{"angle", V::Real}.within(-90, 90), "north", std::nullopt},
  };
  // The whole text is compared, not a part of it, and an empty optional stands for a value within
  // range.
  for (const Case& c : cases) EXPECT_EQ(c.rule.outOfRange(c.value), c.fault) << c.rule.name << " " << c.value;
  // Goes over the real vocabulary too. A rule whose minimum lies above its maximum would refuse
  // every number, and no level could then satisfy that class.
  for (const ClassRule& cls : classRules()) {
    for (const VariableRule& v : cls.variables) {
      // Both ends are optional, so a rule with one open end is skipped; reading an unset end would
      // be undefined behaviour.
      if (v.min && v.max) {
        EXPECT_LE(*v.min, *v.max) << cls.name << "." << v.name;
      }
    }
  }
}

// These texts fail while the document is being read, before any rule about its content can apply.
// The checker still has to hand the refusal back as an ordinary failure line and not let an
// exception escape.
TEST(LevelChecker, WhatTheLoaderRefusesIsReportedWithItsLine) {
  struct Case {
    const char* what;
    std::string text;
    std::string message;
  };
  // Grid cells count from 0, so column 7 lies outside a map of 5 columns. The two room cases
  // change the room's name along with its cell, which keeps the name rule out of the way.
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
  // Each tuple holds the column, the row and the tile rows of one room, so rooms can stand in any
  // grid cell. Fewer tile rows than a full room has, or none, are allowed; the wall cases below
  // use that to stay short.
  std::string text = "<map cols=\"" + std::to_string(cols) + "\" rows=\"" + std::to_string(rows) + "\">";
  for (const auto& [c, r, tileRows] : rooms) {
    text += "<room col=\"" + std::to_string(c) + "\" row=\"" + std::to_string(r) + "\" background=\"None\"><tiles>";
    for (const std::string& row : tileRows) text += "<row string=\"" + row + "\"/>";
    text += "</tiles></room>";
  }
  text += "</map>";
  // The reader gets the room size in cells, 10 columns by 7 rows in these tests. The XML tree is
  // local and goes away on return, after the level document has been read from it.
  tavik::LevelDocumentReader reader("walls", ROOM_COLS, ROOM_ROWS);
  pugi::xml_document xml;
  reader.parse(xml, text);
  return reader.read(xml);
}

// Writes the wall rooms as text so that a whole result compares in one step. "1,2: 3.0 4.0 5.0;"
// means room 1,2 with tiles in columns 3, 4 and 5 of row 0. Rooms and tiles keep the order the
// terrain gives them and repeated tiles stay, so a change of order or a dropped duplicate fails
// the test. No walls gives an empty text.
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
  // A tile on a room's edge puts a tile on the facing edge of the next cell, if that cell is
  // inside the grid and holds no room of the document. In the second case the tile at 0.0 of room
  // 1,1 touches two edges: the left one gives 9.0 in room 0,1, the upper one 0.6 in room 1,0, and
  // the diagonal room 0,0 gets nothing. In the third case two rooms reach the same empty cells,
  // hence the doubled 9.0 and 0.6.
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

// Tests points and circles against tile shapes in pixels, with cells of 70 x 70.
TEST(LevelTerrain, SolidGroundFollowsTheTileShapes) {
  // Room 0,0: a lower-right triangle (TR1) in cell 0,0, spikes (RH2) in cell 1,0, a secret
  // block and a back ground square, which nothing meets, in cells 2,0 and 3,0.
  LevelTerrain t(document(1, 1, {{0, 0, {"Cga Efa Gba Dba * * * * * * "}}}));
  struct Case {
    double x, y;
    bool solid;
  };
  // In the triangle a point is solid where x + y exceeds 70: 35 + 36 = 71 is just inside, 10 + 10
  // is not. The spikes fill the lower half of their cell, so y 50 meets them and y 20 does not.
  // The points at x 175 and 245 hit the secret block and the back ground square, and x 350 falls
  // in an empty cell.
  const Case cases[] = {{10, 10, false}, {60, 60, true}, {35, 36, true},  {105, 20, false},
                        {105, 50, true}, {175, 35, false}, {245, 35, false}, {350, 35, false}};
  for (const Case& c : cases) EXPECT_EQ(t.solidAt(c.x, c.y), c.solid) << c.x << "," << c.y;
  EXPECT_FALSE(t.circleInSolid(105, 35 - 29, 29)) << "a ball resting on the spikes' top";
  // The spikes' top is at y 35. A centre at 35 - 29 = 6 puts the ball's lowest point exactly
  // there, and touching does not count as overlap. A centre at 10 brings it to 39, which is 4 px
  // inside.
  EXPECT_TRUE(t.circleInSolid(105, 35 - 25, 29));
}

// The number is taken from the file name, with or without a folder before it. Only 1 to 30 count,
// written without a leading zero and in the exact case and extension; any other name gives 0,
// which is no level.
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
  // Cuts at every 37th character, from the empty text up to one that lacks at least the last 9
  // characters. That margin covers the closing </map> and a line end after it, so no cut leaves a
  // complete document. The subtraction is unsigned and relies on the level being longer than 8
  // characters.
  for (std::size_t cut = 0; cut < level1.size() - 8; cut += 37) {
    CheckResult r = leveltools::checkLevel(level1.substr(0, cut), "cut.xml", nullptr);
    EXPECT_FALSE(r.ok()) << "cut at " << cut;
  }
  // Every attribute value in turn replaced by text that no attribute takes.
  std::size_t edits = 0;
  // Each hit is the =" that opens a value; the value starts at at + 2 and runs to the next quote.
  // For cols="5" the first edit gives cols="8.7". The edits go into a copy, so the positions found
  // in the original stay valid for all five replacements and for the next search.
  for (std::size_t at = level1.find("=\""); at != std::string::npos; at = level1.find("=\"", at + 2)) {
    std::size_t end = level1.find('"', at + 2);
    for (const char* value : {"8.7", "-1", "99999999999", "", "x y"}) {
      std::string garbled = level1.substr(0, at + 2) + value + level1.substr(end);
      // The result is left unread, as the point is only that the call returns for any such text. A
      // crash or an escaping exception would still fail the test.
      leveltools::checkLevel(garbled, "Level_1.xml", leveltools::expectationFor(1),
                             leveltools::CheckOptions{levels_test::artDir()});
      ++edits;
    }
  }
  // Guards against a loop that finds nothing and passes without testing. With five edits per
  // value, more than 500 edits means at least 101 attribute values were tried.
  EXPECT_GT(edits, 500u);
}

}  // namespace
