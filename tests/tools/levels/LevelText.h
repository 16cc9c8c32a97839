#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "levels/LevelChecker.h"
#include "levels/LevelExpectations.h"

// The shipped level documents and copies of them with one edit, for the level tools' tests.
namespace levels_test {

inline std::string readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline std::string shippedLevel(int n) {
  return readText(std::string(RQ_SOURCE_DIR) + "/levels/Level_" + std::to_string(n) + ".xml");
}

inline std::string artDir() { return std::string(RQ_SOURCE_DIR) + "/assets/art"; }

// The text with the first `from` (which must occur) replaced by `to`.
inline std::string edited(std::string text, const std::string& from, const std::string& to) {
  std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << "the document has no \"" << from << "\"";
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// Failure lines, each on a line of its own, for a test's message.
inline std::string joinedLines(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += "\n  " + l;
  return out;
}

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

// One change to a count an authored level's row holds, and a part of the failure line naming it.
struct Mutation {
  const char* what;
  std::function<std::string(const std::string&)> apply;
  const char* message;
};

// The changes every authored level (with a bush_1, a checkpoint and a joint) must be refused for.
inline std::vector<Mutation> oneCountChanged() {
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

// Whether a failure line holds the part.
inline bool names(const std::vector<std::string>& failures, const std::string& part) {
  return std::any_of(failures.begin(), failures.end(),
                     [&](const std::string& line) { return line.find(part) != std::string::npos; });
}

// The shipped level n passes every rule and its own authored row.
inline void expectPassesItsRow(int n) {
  const leveltools::LevelExpectation* row = leveltools::expectationFor(n);
  ASSERT_NE(row, nullptr) << n;
  EXPECT_FALSE(row->placeholder) << n;
  leveltools::CheckResult r = leveltools::checkLevel(shippedLevel(n), "Level_" + std::to_string(n) + ".xml", row,
                                                     leveltools::CheckOptions{artDir()});
  EXPECT_TRUE(r.ok()) << "level " << n << joinedLines(r.failures);
}

// Level n refuses a copy with one thing its row counts changed, and names what changed.
inline void expectRefusesOneCountChanged(int n) {
  const std::string level = shippedLevel(n);
  for (const Mutation& m : oneCountChanged()) {
    leveltools::CheckResult r =
        leveltools::checkLevel(m.apply(level), "Level_" + std::to_string(n) + ".xml", leveltools::expectationFor(n));
    EXPECT_TRUE(names(r.failures, m.message)) << "level " << n << ", " << m.what << ":" << joinedLines(r.failures);
  }
}

// One edit of a shipped level that its row must refuse, and a part of the failure line naming it.
struct Edit {
  int level;
  const char* what;
  std::string from, to;
  const char* message;
};

inline void expectRefuses(const Edit& e) {
  std::string text = edited(shippedLevel(e.level), e.from, e.to);
  leveltools::CheckResult r =
      leveltools::checkLevel(text, "Level_" + std::to_string(e.level) + ".xml", leveltools::expectationFor(e.level));
  EXPECT_TRUE(names(r.failures, e.message)) << "level " << e.level << ", " << e.what << ":" << joinedLines(r.failures);
}

}  // namespace levels_test
