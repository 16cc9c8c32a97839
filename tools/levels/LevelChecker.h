#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "levels/LevelExpectations.h"

// Checks a level document against the form and the invariants that every level document of
// the game follows, and, when given, against the expectation row of its slot. Each failure is
// one line naming the document, the line, the room and the object, for example
//   Level_1.xml: line 58: room 2,1: Star id 9 at (630, 395): the star lies inside solid ground
// Unlike the level loader, which skips objects of unknown classes with a trace, the checker
// rejects them. Nothing of the engine is built: the document is read with the loader's reader
// and judged from its text.
namespace leveltools {

struct CheckOptions {
  // When set, each decoration's `dimensions` must give its picture's size (art/<Name>.svg).
  std::filesystem::path artDir;
};

struct CheckResult {
  std::vector<std::string> failures;
  bool ok() const { return failures.empty(); }
};

CheckResult checkLevel(std::string_view text, std::string_view documentName, const LevelExpectation* expected,
                       const CheckOptions& options = {});

// The level number of a file name "Level_N.xml" (N from 1 to 30), or 0.
std::int32_t levelNumberOfName(std::string_view fileName);

}  // namespace leveltools
