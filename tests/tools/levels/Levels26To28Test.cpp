#include <gtest/gtest.h>

#include <string>

#include "tools/levels/LevelText.h"

namespace {

constexpr int kLevels[] = {26, 27, 28};

TEST(Levels26To28, EachPassesTheRulesAndItsOwnRow) {
  for (int n : kLevels) levels_test::expectPassesItsRow(n);
}

// Every level refuses a copy with one thing its row counts changed, and names what changed.
TEST(Levels26To28, RefuseCopiesWithOneCountChanged) {
  for (int n : kLevels) levels_test::expectRefusesOneCountChanged(n);
}

// What each level's idea rests on: the secret wall in front of its background, the lock of the
// key's door, the lift's reach down the second shaft, the slow ledge of the button.
TEST(Levels26To28, RefuseCopiesLosingWhatTheirIdeasRestOn) {
  const levels_test::Edit edits[] = {
      {26, "the secret wall without its background", "Gba-Dba ", "Gba ", "the number of stacked cells"},
      {26, "the key's door unlocked", "name=\"hasLock\" type=\"boolean\" value=\"1\"",
       "name=\"hasLock\" type=\"boolean\" value=\"0\"", "no Door here carries"},
      {27, "the lift's rail shortened", "name=\"weight\" type=\"number\" value=\"8\"",
       "name=\"weight\" type=\"number\" value=\"7\"", "no Elevator here carries"},
      {28, "the button's ledge no longer creeping back", "name=\"autoHide\" type=\"boolean\" value=\"1\"",
       "name=\"autoHide\" type=\"boolean\" value=\"0\"", "no Platform here carries"},
  };
  for (const levels_test::Edit& e : edits) levels_test::expectRefuses(e);
}

}  // namespace
