#include <gtest/gtest.h>

#include <string>

#include "tools/levels/LevelText.h"

namespace {

constexpr int kLevels[] = {23, 24, 25};

TEST(Levels23To25, EachPassesTheRulesAndItsOwnRow) {
  for (int n : kLevels) levels_test::expectPassesItsRow(n);
}

// Every level refuses a copy with one thing its row counts changed, and names what changed.
TEST(Levels23To25, RefuseCopiesWithOneCountChanged) {
  for (int n : kLevels) levels_test::expectRefusesOneCountChanged(n);
}

// What each level's idea rests on: the locked door and its key, the elevator's shaft, the clouds'
// timing, the platform that hides again and the secret wall in front of the chest's chamber.
TEST(Levels23To25, RefuseCopiesLosingWhatTheirIdeasRestOn) {
  const levels_test::Edit edits[] = {
      {23, "the locked door unlocked", "name=\"hasLock\" type=\"boolean\" value=\"1\"",
       "name=\"hasLock\" type=\"boolean\" value=\"0\"", "no Door here carries"},
      {23, "the elevator's shaft shortened", "name=\"weight\" type=\"number\" value=\"8\"",
       "name=\"weight\" type=\"number\" value=\"7\"", "no Elevator here carries"},
      {24, "a cloud over the pit that lasts longer", "name=\"lifeTime\" type=\"number\" value=\"20\"",
       "name=\"lifeTime\" type=\"number\" value=\"21\"", "the Cloud objects cannot be matched"},
      {25, "the button's platform no longer hides", "name=\"autoHide\" type=\"boolean\" value=\"1\"",
       "name=\"autoHide\" type=\"boolean\" value=\"0\"", "no Platform here carries"},
      {25, "a secret cell without its background", "Gba-Dba ", "Gba ", "the number of stacked cells"},
  };
  for (const levels_test::Edit& e : edits) levels_test::expectRefuses(e);
}

}  // namespace
