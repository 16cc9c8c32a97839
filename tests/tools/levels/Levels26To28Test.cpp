#include <gtest/gtest.h>

#include "tools/levels/LevelMutations.h"

namespace {

// Each level passes the rules and its own row, and refuses a copy with one count changed.
TEST(Levels26To28, EachPassesItsRowAndRefusesCopiesWithOneCountChanged) {
  for (int n = 26; n <= 28; ++n) levels_test::expectRowHoldsAndRefusesMutations(n);
}

// What each level's idea rests on: the secret wall in front of its background, the lock of the
// key's door, the lift's reach up the shaft, the slow ledge of the button.
TEST(Levels26To28, RefuseCopiesLosingWhatTheirIdeasRestOn) {
  levels_test::expectEditsRefused({
      {26, "the secret wall without its background", "Gba-Dba ", "Gba ", "the number of stacked cells"},
      {26, "the key's door unlocked", "name=\"hasLock\" type=\"boolean\" value=\"1\"",
       "name=\"hasLock\" type=\"boolean\" value=\"0\"", "no Door here carries"},
      {27, "the lift's rail shortened", "name=\"weight\" type=\"number\" value=\"8\"",
       "name=\"weight\" type=\"number\" value=\"7\"", "no Elevator here carries"},
      {28, "the button's ledge no longer creeping back", "name=\"autoHide\" type=\"boolean\" value=\"1\"",
       "name=\"autoHide\" type=\"boolean\" value=\"0\"", "no Platform here carries"},
  });
}

}  // namespace
