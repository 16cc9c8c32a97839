#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "levels/LevelChecker.h"
#include "levels/LevelExpectations.h"
#include "tools/levels/LevelMutations.h"

namespace {

using namespace leveltools;
using levels_test::joinedLines;

TEST(Levels16To22, EachPassesTheRulesAndItsOwnRow) {
  for (int n = 16; n <= 22; ++n) {
    const LevelExpectation* row = expectationFor(n);
    ASSERT_NE(row, nullptr) << n;
    EXPECT_FALSE(row->placeholder) << n;
    CheckResult r = checkLevel(levels_test::shippedLevel(n), "Level_" + std::to_string(n) + ".xml", row,
                               CheckOptions{levels_test::artDir()});
    EXPECT_TRUE(r.ok()) << "level " << n << joinedLines(r.failures);
  }
}

// Every level refuses a copy with one thing its row counts changed, and names what changed.
TEST(Levels16To22, RefuseCopiesWithOneCountChanged) {
  for (int n = 16; n <= 22; ++n) {
    const std::string level = levels_test::shippedLevel(n);
    for (const levels_test::Mutation& m : levels_test::countMutations()) {
      CheckResult r = checkLevel(m.apply(level), "Level_" + std::to_string(n) + ".xml", expectationFor(n));
      EXPECT_TRUE(levels_test::namesFault(r, m.message))
          << "level " << n << ", " << m.what << ":" << joinedLines(r.failures);
    }
  }
}

// What only some levels hold: the ids two stars or clouds share, the hidden and focus rooms, the
// disabled rooms, the wall rooms the builder adds and the stacked cells.
TEST(Levels16To22, RefuseCopiesLosingWhatTheirPlansSingleOut) {
  levels_test::expectEditsRefused({
      {16, "the shared star id made unique",
       "<object name=\"star\" id=\"40\" className=\"Star\" type=\"physic_object\" selected=\"0\">\n          <position "
       "x=\"40\"",
       "<object name=\"star\" id=\"9999\" className=\"Star\" type=\"physic_object\" selected=\"0\">\n          "
       "<position x=\"40\"",
       "the number of shared object ids"},
      {17, "the hidden room shown", "\"settings.hidden\" type=\"boolean\" value=\"1\"",
       "\"settings.hidden\" type=\"boolean\" value=\"0\"", "settings.hidden is 0"},
      {17, "the focus room unfocused", "\"settings.focusMode\" type=\"number\" value=\"1\"",
       "\"settings.focusMode\" type=\"number\" value=\"0\"", "settings.focusMode is 0"},
      {19, "the disabled room enabled", "\"settings.disabled\" type=\"boolean\" value=\"1\"",
       "\"settings.disabled\" type=\"boolean\" value=\"0\"", "settings.disabled is 0"},
      {18, "a secret cell without its background", "Dba-Gbb ", "Gbb ", "the number of stacked cells"},
      {21, "the wall room at 5,2 without its bottom cell", "<row string=\"CIa * * * * * * * * * \"/>",
       "<row string=\"* * * * * * * * * * \"/>", "the wall builder adds the rooms"},
      {17, "a spitter that no longer starts spitting", "name=\"spitAtStart\" type=\"boolean\" value=\"1\"",
       "name=\"spitAtStart\" type=\"boolean\" value=\"0\"", "no Spitter here carries level 17's"},
      {20, "an elevator's rail shortened", "name=\"weight\" type=\"number\" value=\"6\"",
       "name=\"weight\" type=\"number\" value=\"5\"", "no Elevator here carries"},
  });
}

}  // namespace
