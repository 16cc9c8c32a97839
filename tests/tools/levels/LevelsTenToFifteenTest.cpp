/*
 * Holds levels 10 to 15 to their authored rows from both sides: the shipped documents must pass,
 * and copies with one small edit must be refused for the right reason. Every document goes through
 * the same helper, which pairs the text with the row of its level number. The refusals are a table
 * of finished texts and expected message parts, so a new case is one more entry.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "levels/LevelChecker.h"
#include "tools/levels/LevelText.h"

namespace {

using namespace leveltools;
using levels_test::edited;
using levels_test::joinedLines;
using levels_test::shippedLevel;

// The level number picks both the document name and the row, so an edited copy is still measured
// against the row of the level it came from.
CheckResult check(int level, const std::string& text) {
  return checkLevel(text, "Level_" + std::to_string(level) + ".xml", expectationFor(level),
                    CheckOptions{levels_test::artDir()});
}

bool reports(const CheckResult& r, const std::string& part) {
  return std::any_of(r.failures.begin(), r.failures.end(),
                     [&](const std::string& line) { return line.find(part) != std::string::npos; });
}

TEST(LevelsTenToFifteen, EachPassesItsRow) {
  for (int n = 10; n <= 15; ++n) {
    const LevelExpectation* row = expectationFor(n);
    // The assertion ends the test here, because the next line reads through the pointer.
    ASSERT_NE(row, nullptr);
    EXPECT_FALSE(row->placeholder) << n;
    CheckResult r = check(n, shippedLevel(n));
    EXPECT_TRUE(r.ok()) << "level " << n << joinedLines(r.failures);
  }
}

// A copy of a level with one thing that its plan counts changed is refused, with a message
// naming what changed.
TEST(LevelsTenToFifteen, RefusesCopiesWithOneCountChanged) {
  // The star is written with the document's own indentation and goes in right after a layer's
  // opening line, which makes it the first object of that layer.
  const std::string star99 =
      "        <object name=\"star\" id=\"99\" className=\"Star\" type=\"physic_object\" selected=\"0\">\n"
      "          <position x=\"500\" y=\"100\"/>\n"
      "        </object>\n";
  // An edit replaces the first occurrence only, so the star lands in the first room of the
  // document with this layer; the expected message names it as room 2,1.
  const std::string backLayer = "      <layer name=\"Dynamic_Back\" type=\"objects\">\n";
  // Each copy starts from the shipped text again, so no case carries another's edit.
  auto copy = [](int level, const std::string& from, const std::string& to) {
    return edited(shippedLevel(level), from, to);
  };
  // Joint 7 is written at two objects, one block naming object 32 and one naming 31. Both blocks
  // go, yet the expected count falls by just one, from 6 to 5, as the two ends make a single
  // joint.
  auto withoutJoint7 = [&] {
    std::string text = shippedLevel(14);
    for (const char* other : {"32", "31"})
      text = edited(
          text,
          std::string("          <joints>\n            <joint id=\"7\" name=\"joint_7\" sync=\"0\" objectID=\"") +
              other + "\"/>\n          </joints>\n",
          "");
    return text;
  };
  // The text is the whole edited document, not the edit, which lets a case be built by several
  // replacements, as the removed joint is.
  struct Case {
    const char* what;
    int level;
    std::string text;
    std::string message;  // part of one failure line
  };
  // All the copies are made while this array is filled, so an edit whose search text no longer
  // occurs is reported before the first check runs. The messages quote exact counts and must
  // follow the rows when a level changes: turning one Cea into Cba leaves 8 of 9, and dropping the
  // last dash in a run of ten leaves 96 of 97. The first two cases share one copy and look for two
  // different lines, the room's count (4 against 3) and the level's total (14 against 13).
  const Case cases[] = {
      {"one star more", 10, copy(10, backLayer, backLayer + star99),
       "room 2,1: the room holds 4 Star; level 10 has 3 here"},
      {"one star more, in total", 10, copy(10, backLayer, backLayer + star99),
       "the number of stars placed is 14; level 10 has 13"},
      {"the exit asks for one star less", 11,
       copy(11, "name=\"stars\" type=\"number\" value=\"13\"", "name=\"stars\" type=\"number\" value=\"12\""),
       "the stars the exit asks for is 12; level 11 has 13"},
      {"the level time", 12, copy(12, "levelTime=\"65\"", "levelTime=\"60\""), "levelTime is 60; level 12 has 65"},
      {"one tile code changed", 12, copy(12, "Cea-", "Cba-"), "the number of tiles Cea is 8; level 12 has 9"},
      {"a stacked cell unstacked", 10, copy(10, "Fea-Efa", "Efa"), "the number of stacked cells is 9; level 10 has 10"},
      {"a secret tile made ground", 14, copy(14, "Dba-Gbb", "Dba-Cba"), "the number of tiles Gbb is 0; level 14 has 1"},
      {"a dash left off", 11,
       copy(11, "Cba- Cba- Cba- Cba- Cba- Cba- Cba- Cba- Cba- Cba- ",
            "Cba- Cba- Cba- Cba- Cba- Cba- Cba- Cba- Cba- Cba "),
       "the number of cells ending in a dash is 96; level 11 has 97"},
      {"a tile in an open top row, so the wall builder adds a room", 15,
       copy(15, "<row string=\"* * * * * * * * * * \"/>", "<row string=\"* * * * * Cba * * * * \"/>"),
       "the wall builder adds the rooms"},
      {"a room flag flipped", 13,
       copy(13, "name=\"settings.disabled\" type=\"boolean\" value=\"1\"",
            "name=\"settings.disabled\" type=\"boolean\" value=\"0\""),
       "room 3,2: settings.disabled is 0; level 13 has 1 here"},
      {"a room made hidden", 14,
       copy(14, "name=\"settings.hidden\" type=\"boolean\" value=\"0\"",
            "name=\"settings.hidden\" type=\"boolean\" value=\"1\""),
       "room 1,2: settings.hidden is 1; level 14 has 0 here"},
      {"a variable value changed", 15,
       copy(15, "name=\"power\" type=\"number\" value=\"750\"", "name=\"power\" type=\"number\" value=\"700\""),
       "room 3,2: no Spring here carries level 15's angle \"0\", power \"750\""},
      {"a horned spider made plain", 11,
       copy(11, "name=\"hasHorns\" type=\"boolean\" value=\"1\"", "name=\"hasHorns\" type=\"boolean\" value=\"0\""),
       "no Spider here carries level 11's hasHorns \"1\""},
      {"an elevator unflipped", 11, copy(11, "<flip horisontal=\"1\"/>", "<flip horisontal=\"0\"/>"),
       "room 2,2: no Elevator here carries level 11's isLifted \"1\""},
      {"a spider's walking time changed", 10,
       copy(10, "name=\"maxDelay\" type=\"number\" value=\"8\"", "name=\"maxDelay\" type=\"number\" value=\"9\""),
       "room 4,1: no Spider here carries level 10's"},
      {"the smoothed bush made plain", 13, copy(13, "smoothing=\"1\"", "smoothing=\"0\""),
       "room 4,1: no Bush_5 here carries level 13's rotation \"0\", flip.horisontal \"0\", flip.vertical \"0\", "
       "smoothing \"1\""},
      {"a decoration of another picture", 10,
       copy(10, "name=\"bush_3\" id=\"1\" className=\"Bush_3\"", "name=\"bush_6\" id=\"1\" className=\"Bush_6\""),
       "room 1,1: the room holds 1 Bush_6; level 10 has 0 here"},
      {"a joint removed", 14, withoutJoint7(), "the number of joints is 5; level 14 has 6"},
      {"a hatch turned upright", 14,
       copy(14, "name=\"horisontal\" type=\"boolean\" value=\"1\"", "name=\"horisontal\" type=\"boolean\" value=\"0\""),
       "room 3,2: the Door objects cannot be matched one to one with level 14's values"},
  };
  for (const Case& c : cases) {
    CheckResult r = check(c.level, c.text);
    EXPECT_FALSE(r.ok()) << c.what;
    // One matching line is enough, since a single edit may break several counts at once; the
    // joined lines show what was reported instead when none matches.
    EXPECT_TRUE(reports(r, c.message)) << c.what << ":" << joinedLines(r.failures);
  }
}

}  // namespace
