#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "levels/LevelChecker.h"
#include "levels/LevelExpectations.h"
#include "tools/levels/LevelText.h"

// Copies of an authored level with one thing its checker row counts changed, and the check that
// the checker refuses each copy naming what changed: shared by the tests of the authored levels.
namespace levels_test {

// The text with the first object of the class written twice, the copy under a fresh id.
inline std::string withSecond(const std::string& text, const std::string& objectName) {
  std::size_t start = text.find("<object name=\"" + objectName + "\"");
  std::size_t end = text.find("</object>", start);
  if (start == std::string::npos || end == std::string::npos) return text;
  std::string copy = text.substr(start, end + 9 - start);
  std::size_t id = copy.find(" id=\"");
  copy.replace(id, copy.find('"', id + 5) - id + 1, " id=\"9999\"");
  return text.substr(0, end + 9) + "\n        " + copy + text.substr(end + 9);
}

// The text without the first joint line.
inline std::string withoutFirstJoint(const std::string& text) {
  std::size_t at = text.find("<joint ");
  if (at == std::string::npos) return text;
  std::size_t lineStart = text.rfind('\n', at);
  return text.substr(0, lineStart) + text.substr(text.find('\n', at));
}

struct Mutation {
  const char* what;
  std::function<std::string(const std::string&)> apply;
  const char* message;  // a part of one failure line
};

// One count changed each: stars, a tile code, a room flag, a variable, the exit's need, a joint,
// a decoration's picture and the number of decorations.
inline std::vector<Mutation> countMutations() {
  return {
      {"one star more", [](const std::string& t) { return withSecond(t, "star"); }, "the number of stars placed"},
      {"one tile code changed", [](const std::string& t) { return edited(t, "Cba ", "Cca "); },
       "the number of tiles Cba"},
      {"a room flag flipped",
       [](const std::string& t) {
         return edited(t, "\"settings.hidden\" type=\"boolean\" value=\"0\"",
                       "\"settings.hidden\" type=\"boolean\" value=\"1\"");
       },
       "settings.hidden is 1"},
      {"a variable value changed",
       [](const std::string& t) {
         return edited(t, "name=\"active\" type=\"boolean\" value=\"0\"",
                       "name=\"active\" type=\"boolean\" value=\"1\"");
       },
       "no CheckPoint here carries"},
      {"the exit's need changed",
       [](const std::string& t) {
         return edited(t, "<variable name=\"stars\" type=\"number\" value=\"",
                       "<variable name=\"stars\" type=\"number\" value=\"1");
       },
       "the stars the exit asks for"},
      {"a joint removed", withoutFirstJoint, "joint"},
      {"a decoration picture changed",
       [](const std::string& t) { return edited(t, "className=\"Bush_1\"", "className=\"Bush_3\""); },
       " Bush_3; level"},
      {"a decoration more", [](const std::string& t) { return withSecond(t, "bush_1"); }, "the number of decorations"},
  };
}

// Whether one of the check's failure lines holds `message`.
inline bool namesFault(const leveltools::CheckResult& r, const std::string& message) {
  return std::any_of(r.failures.begin(), r.failures.end(),
                     [&](const std::string& line) { return line.find(message) != std::string::npos; });
}

// One edit of a level's text that its row must refuse, naming the fault.
struct EditCase {
  int level;
  const char* what;
  std::string from, to;
  const char* message;  // a part of one failure line
};

inline void expectEditsRefused(const std::vector<EditCase>& cases) {
  for (const EditCase& c : cases) {
    std::string text = edited(shippedLevel(c.level), c.from, c.to);
    leveltools::CheckResult r =
        leveltools::checkLevel(text, "Level_" + std::to_string(c.level) + ".xml", leveltools::expectationFor(c.level));
    EXPECT_TRUE(namesFault(r, c.message)) << "level " << c.level << ", " << c.what << ":" << joinedLines(r.failures);
  }
}

// Level `n` passes the rules and its own row; every count mutation of it is refused by name.
inline void expectRowHoldsAndRefusesMutations(int n) {
  using namespace leveltools;
  const LevelExpectation* row = expectationFor(n);
  ASSERT_NE(row, nullptr) << n;
  EXPECT_FALSE(row->placeholder) << n;
  const std::string name = "Level_" + std::to_string(n) + ".xml";
  const std::string level = shippedLevel(n);
  CheckResult passed = checkLevel(level, name, row, CheckOptions{artDir()});
  EXPECT_TRUE(passed.ok()) << "level " << n << joinedLines(passed.failures);
  for (const Mutation& m : countMutations()) {
    CheckResult r = checkLevel(m.apply(level), name, row);
    EXPECT_TRUE(namesFault(r, m.message)) << "level " << n << ", " << m.what << ":" << joinedLines(r.failures);
  }
}

}  // namespace levels_test
