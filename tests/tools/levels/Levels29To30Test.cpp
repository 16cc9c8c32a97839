#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "levels/LevelChecker.h"
#include "levels/LevelExpectations.h"
#include "tools/levels/LevelText.h"

namespace {

using namespace leveltools;
using levels_test::joinedLines;

bool names(const CheckResult& r, const std::string& message) {
  return std::any_of(r.failures.begin(), r.failures.end(),
                     [&](const std::string& line) { return line.find(message) != std::string::npos; });
}

// Both levels pass their rows (LevelChecker.EverySlotPassesTheRulesAndItsOwnRow); each refuses a
// copy with one thing its row counts changed, and names what changed. The last rows take what
// only one of the two holds (29's false wall, locked door and lift, 30's ledges driven from the
// room before theirs and its spitter).
TEST(Levels29To30, RefuseCopiesWithOneCountChanged) {
  struct Case {
    std::vector<int> levels;
    const char* what;
    std::string from, to;
    const char* message;  // a part of one failure line
  };
  const Case cases[] = {
      {{29, 30}, "a star turned into a bush", "className=\"Star\"", "className=\"Bush_1\"", "the number of stars placed"},
      {{29, 30}, "one tile code changed", "Cba ", "Cca ", "the number of tiles Cba"},
      {{29, 30}, "the time limit changed", "levelTime=\"", "levelTime=\"1", "levelTime"},
      {{29, 30}, "a room hidden", "\"settings.hidden\" type=\"boolean\" value=\"0\"",
       "\"settings.hidden\" type=\"boolean\" value=\"1\"", "settings.hidden is 1"},
      {{29, 30}, "the exit's need changed", "<variable name=\"stars\" type=\"number\" value=\"",
       "<variable name=\"stars\" type=\"number\" value=\"1", "the stars the exit asks for"},
      {{29, 30}, "a checkpoint raised at the start", "name=\"active\" type=\"boolean\" value=\"0\"",
       "name=\"active\" type=\"boolean\" value=\"1\"", "no CheckPoint here carries"},
      {{29}, "the false wall without its background", "Gba-Dba ", "Gba ", "the number of stacked cells"},
      {{29}, "the locked door unlocked", "name=\"hasLock\" type=\"boolean\" value=\"1\"",
       "name=\"hasLock\" type=\"boolean\" value=\"0\"", "each locked door has its key"},
      {{29}, "the lift's rail lengthened", "name=\"weight\" type=\"number\" value=\"4\"",
       "name=\"weight\" type=\"number\" value=\"5\"", "no Elevator here carries"},
      {{30}, "a ledge's joint to the lever's room dropped",
       "\n          <joints>\n            <joint id=\"1\" name=\"joint_1\" sync=\"0\" objectID=\"11\"/>\n          </joints>", "",
       "joint"},
      {{30}, "the spitter slowed", "name=\"delay\" type=\"number\" value=\"50\"", "name=\"delay\" type=\"number\" value=\"60\"",
       "no Spitter here carries"},
  };
  for (const Case& c : cases) {
    for (int n : c.levels) {
      std::string text = levels_test::edited(levels_test::shippedLevel(n), c.from, c.to);
      CheckResult r = checkLevel(text, "Level_" + std::to_string(n) + ".xml", expectationFor(n));
      EXPECT_TRUE(names(r, c.message)) << "level " << n << ", " << c.what << ":" << joinedLines(r.failures);
    }
  }
}

}  // namespace
