#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "levels/LevelGeometry.h"

// What each level document of the game must hold, one row per slot: the level checker
// compares a document with its row on top of the rules every document follows.
namespace leveltools {

struct Count {
  std::string name{};
  std::uint32_t count = 0;
};

// Values that every instance of a class in a room carries: level variables by name,
// "flip.horisontal", "flip.vertical" and "rotation" for the transform, and "smoothing" for
// decorations.
struct ClassValues {
  std::string className{};
  std::vector<std::pair<std::string, std::string>> values{};
};

struct RoomExpectation {
  std::uint32_t col = 0, row = 0;
  bool selected = false;
  bool disabled = false;
  bool hidden = false;
  bool focusMode = false;
  std::uint32_t tiles = 0;
  std::vector<Count> objects{};  // every class and decoration picture of the room with its count
  std::vector<ClassValues> values{};
  // The values of each instance, one entry per object: the room's objects of every class named
  // here match these entries one to one, in any order.
  std::vector<ClassValues> instances{};
};

struct WallExpectation {
  std::uint32_t col = 0, row = 0;
  std::uint32_t tiles = 0;
};

struct LevelExpectation {
  std::int32_t level = 0;
  std::uint32_t cols = 0, rows = 0;
  std::uint32_t levelTime = 0;
  std::string commonBackground{};
  std::vector<RoomExpectation> rooms{};  // every room, in document order
  std::uint32_t joints = 0;
  std::uint32_t crossRoomJoints = 0;
  std::uint32_t stars = 0;      // stars placed
  std::uint32_t exitStars = 0;  // the exit's `stars`
  std::uint32_t decorations = 0;
  std::uint32_t tiles = 0;
  std::uint32_t tileCells = 0;
  std::uint32_t stackedCells = 0;
  std::vector<Count> codes{};             // every tile code with its total
  std::vector<WallExpectation> walls{};   // every wall room the builder adds, in its order
  std::uint32_t duplicateIds = 0;       // objects that share an id with one read earlier
  std::optional<std::uint32_t> dashedCells{};  // filled cells whose token ends in a dash
  bool placeholder = false;             // a stand-in until the level is authored
};

// The rows of the levels 2 to 9 (ExpectationsLevels2To9.cpp).
std::vector<LevelExpectation> levels2To9();
// The rows of the authored levels 10 to 15 (ExpectationsLevels10To15.cpp).
std::vector<LevelExpectation> levels10To15();
// The rows of the authored levels 16 to 22 (ExpectationsLevels16To22.cpp).
std::vector<LevelExpectation> levels16To22();
// The rows of the authored levels 23 to 25 (ExpectationsLevels23To25.cpp).
std::vector<LevelExpectation> levels23To25();
// The rows of the authored levels 26 to 28 (ExpectationsLevels26To28.cpp).
std::vector<LevelExpectation> levels26To28();
// The rows of the authored levels 29 and 30 (ExpectationsLevels29To30.cpp).
std::vector<LevelExpectation> levels29To30();

// The row of level n (1 to 30), or null.
const LevelExpectation* expectationFor(std::int32_t level);
const std::vector<LevelExpectation>& expectations();

}  // namespace leveltools
