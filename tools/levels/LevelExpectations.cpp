#include "levels/LevelExpectations.h"

namespace leveltools {
namespace {

// Until its own document is authored a slot holds the same small level: one closed room at
// cell 1,1 of a 3 x 3 grid with the hero, a star, the chest, the exit and a bush.
LevelExpectation placeholder(std::int32_t level) {
  // The wall entries follow the order in which LevelTerrain::buildWalls adds wall rooms, column by
  // column. Their counts add up to 7 + 2 + 10 + 7 = 26 although the room has 22 filled cells,
  // because each of its four corner cells faces two empty neighbours and is counted for both.
  return LevelExpectation{
      .level = level,
      .cols = 3,
      .rows = 3,
      .levelTime = 30,
      .commonBackground = level <= 15 ? "GameBackground" : "GameBackground_2",
      .rooms = {{.col = 1,
                 .row = 1,
                 .selected = true,
                 .tiles = 22,
                 .objects = {{"Hero", 1}, {"Exit", 1}, {"Chest", 1}, {"Star", 1}, {"Bush_2", 1}},
                 .values = {{"Exit", {{"stars", "1"}}}, {"Hero", {{"flip.horisontal", "0"}}}}}},
      .stars = 1,
      .exitStars = 1,
      .decorations = 1,
      .tiles = 22,
      .tileCells = 22,
      .codes = {{"Cba", 22}},
      .walls = {{0, 1, 7}, {1, 0, 2}, {1, 2, 10}, {2, 1, 7}},
      .placeholder = true,
  };
}

LevelExpectation level1() {
  const std::vector<std::pair<std::string, std::string>> island = {
      {"isVertical", "0"}, {"invertDirection", "0"}, {"enableBraking", "0"},
      {"maxSpeed", "100"}, {"edgeDelay", "0"},       {"leftEdge", "140"},
      {"rightEdge", "140"}, {"enableMovement", "0"}, {"enableHotUpdate", "0"}};
  // The tile total is the sum over the rooms, 7 + 10 + 7 = 24. Cells 0,1 and 4,1 have no wall
  // entry, since the edges of rooms 1,1 and 3,1 that face them are expected to be empty.
  return LevelExpectation{
      .level = 1,
      .cols = 5,
      .rows = 3,
      .levelTime = 30,
      .commonBackground = "GameBackground",
      .rooms = {{.col = 1, .row = 1, .tiles = 7},
                {.col = 2,
                 .row = 1,
                 .selected = true,
                 .tiles = 10,
                 .objects = {{"Hero", 1},
                             {"Exit", 1},
                             {"Chest", 1},
                             {"Star", 5},
                             {"Island", 3},
                             {"Bush_1", 1},
                             {"Bush_3", 1},
                             {"Bush_4", 1},
                             {"Bush_5", 1}},
                 .values = {{"Exit", {{"stars", "5"}}},
                            {"Island", island},
                            {"Hero", {{"flip.horisontal", "0"}}},
                            {"Bush_1", {{"rotation", "0"}, {"flip.horisontal", "0"}, {"flip.vertical", "0"}}},
                            {"Bush_3", {{"rotation", "0"}, {"flip.horisontal", "0"}, {"flip.vertical", "0"}}},
                            {"Bush_4", {{"rotation", "0"}, {"flip.horisontal", "0"}, {"flip.vertical", "0"}}},
                            {"Bush_5", {{"rotation", "0"}, {"flip.horisontal", "0"}, {"flip.vertical", "0"}}}}},
                {.col = 3, .row = 1, .tiles = 7}},
      .joints = 0,
      .stars = 5,
      .exitStars = 5,
      .decorations = 4,
      .tiles = 24,
      .tileCells = 24,
      .stackedCells = 0,
      .codes = {{"Cba", 24}},
      .walls = {{1, 0, 1}, {1, 2, 1}, {2, 2, 10}, {3, 0, 1}, {3, 2, 1}},
  };
}

}  // namespace

const std::vector<LevelExpectation>& expectations() {
  static const std::vector<LevelExpectation> rows = [] {
    std::vector<LevelExpectation> out;
    out.push_back(level1());
    for (std::int32_t n = 2; n <= 30; ++n) out.push_back(placeholder(n));
    // The row's level picks the slot, level 2 landing at index 1, so all thirty entries must exist
    // before this and each row's level must lie within 1 to 30: the index is not checked.
    for (LevelExpectation& row : levels2To9()) out[static_cast<std::size_t>(row.level - 1)] = std::move(row);
    for (LevelExpectation& row : levels10To15()) out[static_cast<std::size_t>(row.level - 1)] = std::move(row);
    for (LevelExpectation& row : levels16To22()) out[static_cast<std::size_t>(row.level - 1)] = std::move(row);
    for (LevelExpectation& row : levels23To25()) out[static_cast<std::size_t>(row.level - 1)] = std::move(row);
    for (LevelExpectation& row : levels26To28()) out[static_cast<std::size_t>(row.level - 1)] = std::move(row);
    for (LevelExpectation& row : levels29To30()) out[static_cast<std::size_t>(row.level - 1)] = std::move(row);
    return out;
  }();
  return rows;
}

// A level without a row, such as 0 or 31, gives null.
const LevelExpectation* expectationFor(std::int32_t level) {
  for (const LevelExpectation& row : expectations())
    if (row.level == level) return &row;
  return nullptr;
}

}  // namespace leveltools
