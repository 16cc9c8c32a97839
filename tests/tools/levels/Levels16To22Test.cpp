#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/levels/LevelText.h"

namespace {

TEST(Levels16To22, EachPassesTheRulesAndItsOwnRow) {
  for (int n = 16; n <= 22; ++n) levels_test::expectPassesItsRow(n);
}

// Every level refuses a copy with one thing its row counts changed, and names what changed.
TEST(Levels16To22, RefuseCopiesWithOneCountChanged) {
  for (int n = 16; n <= 22; ++n) levels_test::expectRefusesOneCountChanged(n);
}

// What only some levels hold: the ids two stars or clouds share, the hidden and focus rooms, the
// disabled rooms, the wall rooms the builder adds and the stacked cells.
TEST(Levels16To22, RefuseCopiesLosingWhatTheirPlansSingleOut) {
  const levels_test::Edit edits[] = {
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
  };
  for (const levels_test::Edit& e : edits) levels_test::expectRefuses(e);
}

}  // namespace
