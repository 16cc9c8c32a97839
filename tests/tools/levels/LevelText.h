#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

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

}  // namespace levels_test
