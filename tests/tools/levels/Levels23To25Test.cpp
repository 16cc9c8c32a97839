#include <gtest/gtest.h>

#include <string>

#include "levels/LevelChecker.h"
#include "levels/LevelExpectations.h"
#include "tools/levels/LevelText.h"

namespace {

using namespace leveltools;
using levels_test::joinedLines;

constexpr int kLevels[] = {23, 24, 25};

TEST(Levels23To25, EachPassesTheRulesAndItsOwnRow) {
  for (int n : kLevels) {
    const LevelExpectation* row = expectationFor(n);
    ASSERT_NE(row, nullptr) << n;
    EXPECT_FALSE(row->placeholder) << n;
    CheckResult r = checkLevel(levels_test::shippedLevel(n), "Level_" + std::to_string(n) + ".xml", row,
                               CheckOptions{levels_test::artDir()});
    EXPECT_TRUE(r.ok()) << "level " << n << joinedLines(r.failures);
  }
}

// Every level refuses a copy with one thing its row counts changed, and names what changed.
TEST(Levels23To25, RefuseCopiesWithOneCountChanged) {
  for (int n : kLevels) {
    const std::string level = levels_test::shippedLevel(n);
    for (const levels_test::Mutation& m : levels_test::oneCountChanged()) {
      CheckResult r = checkLevel(m.apply(level), "Level_" + std::to_string(n) + ".xml", expectationFor(n));
      EXPECT_TRUE(levels_test::names(r.failures, m.message))
          << "level " << n << ", " << m.what << ":" << joinedLines(r.failures);
    }
  }
}

// What each level's idea rests on: the locked door and its key, the elevator's shaft, the
// platform that hides again and the secret wall in front of the chest's chamber.
TEST(Levels23To25, RefuseCopiesLosingWhatTheirIdeasRestOn) {
  struct Case {
    int level;
    const char* what;
    std::string from, to;
    const char* message;
  };
  const Case cases[] = {
      {23, "the locked door unlocked", "name=\"hasLock\" type=\"boolean\" value=\"1\"",
       "name=\"hasLock\" type=\"boolean\" value=\"0\"", "no Door here carries"},
      {23, "the elevator's shaft shortened", "name=\"weight\" type=\"number\" value=\"8\"",
       "name=\"weight\" type=\"number\" value=\"7\"", "no Elevator here carries"},
      {25, "the button's platform no longer hides", "name=\"autoHide\" type=\"boolean\" value=\"1\"",
       "name=\"autoHide\" type=\"boolean\" value=\"0\"", "no Platform here carries"},
      {25, "a secret cell without its background", "Gba-Dba ", "Gba ", "the number of stacked cells"},
  };
  for (const Case& c : cases) {
    std::string text = levels_test::edited(levels_test::shippedLevel(c.level), c.from, c.to);
    CheckResult r = checkLevel(text, "Level_" + std::to_string(c.level) + ".xml", expectationFor(c.level));
    EXPECT_TRUE(levels_test::names(r.failures, c.message))
        << "level " << c.level << ", " << c.what << ":" << joinedLines(r.failures);
  }
}

}  // namespace
