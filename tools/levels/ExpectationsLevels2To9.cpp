/*
 * Holds hand-checkable expectation tables, one function per level, each returning a complete
 * LevelExpectation built from literals. The functions share no state and depend on nothing but
 * deco(), which fills in the values common to all scenery. Every table states its facts twice, per
 * room and as level totals, so an edit to a room usually needs a matching edit to the totals below
 * it: tiles, stars, decorations, codes and sometimes walls. The entries are designated
 * initialisers, which must keep the order in which the fields are declared.
 */
#include "levels/LevelExpectations.h"

// The rows of levels 2 to 9, the ramp from level 1 to level 10: each level's own counts (rooms with
// their flags, tiles and objects, every object's values one to one, joints, stars, tiles by code,
// cells ending in a dash and the wall rooms the builder adds). Written out by tools/levels/
// level_text.py --row-cpp N from the level's room text (tools/levels/text/Level_N.txt) and
// reviewed against the document; a change to a document shows here as a changed count.
namespace leveltools {
namespace {

// A decoration at its natural size, unrotated; only wooden arrows are flipped.
ClassValues deco(const char* picture, bool flipped = false, bool smooth = false) {
  // The values are strings, so a flag is the text "1" or "0" and not a bool. The key spelling
  // "flip.horisontal" is the one the Hero entries use as well and has to stay the same in both.
  // Each call in the tables below passes only the picture name, so all the scenery listed here
  // expects "0" for rotation, both flips and smoothing. A flipped or smoothed piece is written by
  // passing the second or third argument.
  return {picture, {{"rotation", "0"}, {"flip.horisontal", flipped ? "1" : "0"}, {"flip.vertical", "0"},
                    {"smoothing", smooth ? "1" : "0"}}};
}

// clang-format off
LevelExpectation level2() {
  // Three rooms in a row at columns 1 to 3 of a 5 x 3 grid, which leaves a border one room wide
  // for the walls. The totals follow from the rooms: tiles 19 + 22 + 23 = 64, stars 3 + 3 + 1 = 7,
  // decorations 3 + 3 + 3 = 9, and the codes 61 + 1 + 1 + 1 = 64 again. Stars and the chest are
  // counted in objects but have no entry in instances, so the first room has 7 objects and 4
  // instances. The exit's star count appears both in its instance, as text, and in exitStars, as a
  // number.
  return LevelExpectation{
      .level = 2,
      .cols = 5,
      .rows = 3,
      .levelTime = 35,
      .commonBackground = "GameBackground",
      .rooms = {
          {.col = 1, .row = 1, .selected = true, .tiles = 19,
           .objects = {{"Bush_4", 1}, {"Hero", 1}, {"Star", 3}, {"Tree_2", 1}, {"WoodenArrow", 1}},
           .instances = {
               deco("WoodenArrow"),
               deco("Bush_4"),
               deco("Tree_2"),
               {"Hero", {{"flip.horisontal", "0"}}},
           }},
          {.col = 2, .row = 1, .tiles = 22,
           .objects = {{"Bush_1", 1}, {"Bush_3", 1}, {"Bush_6", 1}, {"CheckPoint", 1}, {"Star", 3}},
           .instances = {
               deco("Bush_1"),
               deco("Bush_6"),
               deco("Bush_3"),
               {"CheckPoint", {{"active", "0"}}},
           }},
          {.col = 3, .row = 1, .tiles = 23,
           .objects = {{"Bush_2", 1}, {"Bush_5", 1}, {"Chest", 1}, {"Exit", 1}, {"Island", 1}, {"Star", 1},
                       {"Tree_4", 1}},
           .instances = {
               deco("Tree_4"),
               deco("Bush_5"),
               deco("Bush_2"),
               {"Island", {{"isVertical", "0"}, {"invertDirection", "0"}, {"enableBraking", "0"},
                           {"maxSpeed", "100"}, {"edgeDelay", "0"}, {"leftEdge", "140"}, {"rightEdge", "140"},
                           {"enableMovement", "0"}, {"enableHotUpdate", "0"}}},
               {"Exit", {{"stars", "6"}}},
           }},
      },
      .joints = 0,
      .crossRoomJoints = 0,
      .stars = 7,
      .exitStars = 6,
      .decorations = 9,
      .tiles = 64,
      .tileCells = 64,
      .stackedCells = 0,
      .codes = {{"Cba", 61}, {"Cga", 1}, {"Cha", 1}, {"Cna", 1}},
      .walls = {{0, 1, 7}, {1, 0, 1}, {1, 2, 10}, {2, 2, 10}, {3, 0, 1}, {3, 2, 10}, {4, 1, 7}},
      .dashedCells = 17,
  };
}

// Four rooms here, so cols is 6: in each of these tables it is the number of listed rooms plus 2.
// This level has two checkpoints, in rooms 2 and 3, and both are expected inactive. Its two
// islands have enableMovement "0" but still list a speed and both edges, because an instance gives
// all of an object's values and not only those in use.
LevelExpectation level3() {
  // Totals to keep in step with the rooms: tiles 16 + 11 + 24 + 23 = 74, stars 2 in each of 4
  // rooms = 8, decorations 3 + 2 + 2 + 2 = 9, codes 60 + 2 + 12 = 74. The walls lie around the row
  // of rooms: one at each end, one below every room, and above it only at columns 1 and 4, which
  // makes 8 entries. Adding a room at the right would move the end wall and add one below.
  return LevelExpectation{
      .level = 3,
      .cols = 6,
      .rows = 3,
      .levelTime = 40,
      .commonBackground = "GameBackground",
      .rooms = {
          {.col = 1, .row = 1, .selected = true, .tiles = 16,
           .objects = {{"Bush_2", 1}, {"Hero", 1}, {"Star", 2}, {"Tree_1", 1}, {"WoodenArrow", 1}},
           .instances = {
               deco("Bush_2"),
               deco("WoodenArrow"),
               deco("Tree_1"),
               {"Hero", {{"flip.horisontal", "0"}}},
           }},
          {.col = 2, .row = 1, .tiles = 11,
           .objects = {{"Bush_3", 1}, {"Bush_5", 1}, {"CheckPoint", 1}, {"Island", 1}, {"Star", 2}},
           .instances = {
               deco("Bush_5"),
               deco("Bush_3"),
               {"CheckPoint", {{"active", "0"}}},
               {"Island", {{"isVertical", "0"}, {"invertDirection", "0"}, {"enableBraking", "0"},
                           {"maxSpeed", "100"}, {"edgeDelay", "0"}, {"leftEdge", "140"}, {"rightEdge", "140"},
                           {"enableMovement", "0"}, {"enableHotUpdate", "0"}}},
           }},
          {.col = 3, .row = 1, .tiles = 24,
           .objects = {{"Bush_6", 1}, {"CheckPoint", 1}, {"Star", 2}, {"Tree_3", 1}},
           .instances = {
               deco("Bush_6"),
               deco("Tree_3"),
               {"CheckPoint", {{"active", "0"}}},
           }},
          {.col = 4, .row = 1, .tiles = 23,
           .objects = {{"Bush_1", 1}, {"Bush_4", 1}, {"Chest", 1}, {"Exit", 1}, {"Island", 1}, {"Star", 2}},
           .instances = {
               deco("Bush_1"),
               deco("Bush_4"),
               {"Island", {{"isVertical", "0"}, {"invertDirection", "0"}, {"enableBraking", "0"},
                           {"maxSpeed", "100"}, {"edgeDelay", "0"}, {"leftEdge", "140"}, {"rightEdge", "140"},
                           {"enableMovement", "0"}, {"enableHotUpdate", "0"}}},
               {"Exit", {{"stars", "6"}}},
           }},
      },
      .joints = 0,
      .crossRoomJoints = 0,
      .stars = 8,
      .exitStars = 6,
      .decorations = 9,
      .tiles = 74,
      .tileCells = 74,
      .stackedCells = 0,
      .codes = {{"Cba", 60}, {"Cha", 2}, {"Efa", 12}},
      .walls = {{0, 1, 7}, {1, 0, 1}, {1, 2, 10}, {2, 2, 10}, {3, 2, 10}, {4, 0, 1}, {4, 2, 10}, {5, 1, 7}},
      .dashedCells = 26,
  };
}

// The first of these tables with moving islands. In all the tables here enableBraking goes with
// enableMovement: the islands that move have both at "1", those that stand still have both at "0".
// The two edges need not be equal, as in 175 and 105 for the vertical island of room 1, so they
// cannot be swapped or merged into one value.
LevelExpectation level4() {
  // Totals: tiles 23 + 25 + 16 + 22 = 86, stars 3 + 2 + 2 + 3 = 10, decorations 3 + 3 + 2 + 2 =
  // 10, codes 75 + 1 + 10 = 86. Room 4 counts {"Island", 2} and therefore lists two Island
  // instances, one still and one moving, with different values. The walls and the dashed cell
  // count equal those of level 3, yet they are written out in full so that either level can change
  // alone.
  return LevelExpectation{
      .level = 4,
      .cols = 6,
      .rows = 3,
      .levelTime = 45,
      .commonBackground = "GameBackground",
      .rooms = {
          {.col = 1, .row = 1, .selected = true, .tiles = 23,
           .objects = {{"Bush_6", 1}, {"Hero", 1}, {"Island", 1}, {"Star", 3}, {"Tree_2", 1}, {"WoodenArrow", 1}},
           .instances = {
               deco("Bush_6"),
               deco("WoodenArrow"),
               deco("Tree_2"),
               {"Island", {{"isVertical", "1"}, {"invertDirection", "0"}, {"enableBraking", "1"},
                           {"maxSpeed", "100"}, {"edgeDelay", "0"}, {"leftEdge", "175"}, {"rightEdge", "105"},
                           {"enableMovement", "1"}, {"enableHotUpdate", "0"}}},
               {"Hero", {{"flip.horisontal", "0"}}},
           }},
          {.col = 2, .row = 1, .tiles = 25,
           .objects = {{"Bush_1", 1}, {"Bush_3", 1}, {"Bush_5", 1}, {"Island", 1}, {"Star", 2}},
           .instances = {
               deco("Bush_3"),
               deco("Bush_1"),
               deco("Bush_5"),
               {"Island", {{"isVertical", "0"}, {"invertDirection", "0"}, {"enableBraking", "1"},
                           {"maxSpeed", "100"}, {"edgeDelay", "0"}, {"leftEdge", "210"}, {"rightEdge", "175"},
                           {"enableMovement", "1"}, {"enableHotUpdate", "0"}}},
           }},
          {.col = 3, .row = 1, .tiles = 16,
           .objects = {{"Bush_2", 1}, {"Bush_4", 1}, {"CheckPoint", 1}, {"Island", 1}, {"Star", 2}},
           .instances = {
               deco("Bush_2"),
               deco("Bush_4"),
               {"CheckPoint", {{"active", "0"}}},
               {"Island", {{"isVertical", "0"}, {"invertDirection", "0"}, {"enableBraking", "1"},
                           {"maxSpeed", "100"}, {"edgeDelay", "0"}, {"leftEdge", "210"}, {"rightEdge", "210"},
                           {"enableMovement", "1"}, {"enableHotUpdate", "0"}}},
           }},
          {.col = 4, .row = 1, .tiles = 22,
           .objects = {{"Bush_1", 1}, {"Bush_6", 1}, {"Chest", 1}, {"Exit", 1}, {"Island", 2}, {"Star", 3}},
           .instances = {
               deco("Bush_6"),
               deco("Bush_1"),
               {"Island", {{"isVertical", "0"}, {"invertDirection", "0"}, {"enableBraking", "0"},
                           {"maxSpeed", "100"}, {"edgeDelay", "0"}, {"leftEdge", "140"}, {"rightEdge", "140"},
                           {"enableMovement", "0"}, {"enableHotUpdate", "0"}}},
               {"Island", {{"isVertical", "1"}, {"invertDirection", "0"}, {"enableBraking", "1"},
                           {"maxSpeed", "100"}, {"edgeDelay", "0"}, {"leftEdge", "175"}, {"rightEdge", "105"},
                           {"enableMovement", "1"}, {"enableHotUpdate", "0"}}},
               {"Exit", {{"stars", "7"}}},
           }},
      },
      .joints = 0,
      .crossRoomJoints = 0,
      .stars = 10,
      .exitStars = 7,
      .decorations = 10,
      .tiles = 86,
      .tileCells = 86,
      .stackedCells = 0,
      .codes = {{"Cba", 75}, {"Cma", 1}, {"Efa", 10}},
      .walls = {{0, 1, 7}, {1, 0, 1}, {1, 2, 10}, {2, 2, 10}, {3, 2, 10}, {4, 0, 1}, {4, 2, 10}, {5, 1, 7}},
      .dashedCells = 26,
  };
}

// The only table here with stacked cells. It has 117 tiles on 111 cells, and stackedCells is the
// difference of 6; in the other levels tiles and tileCells are equal and the difference is 0. A
// tile placed on an occupied cell therefore raises tiles and its code's count but leaves tileCells
// as it was.
LevelExpectation level5() {
  // Totals: tiles 26 + 16 + 25 + 24 + 26 = 117, stars 2 in each of 5 rooms = 10, decorations 3 + 2
  // + 3 + 2 + 2 = 12, codes 97 + 2 + 4 + 4 + 4 + 3 + 3 = 117. The exit is in room 4 and the chest
  // in room 5, so the exit is not in the last room as it is in the other tables. Walls has 10
  // entries, one more than in the other five-room levels, because there is also one above column
  // 4. The second wooden arrow, in room 4, counts as a decoration like the first.
  return LevelExpectation{
      .level = 5,
      .cols = 7,
      .rows = 3,
      .levelTime = 45,
      .commonBackground = "GameBackground",
      .rooms = {
          {.col = 1, .row = 1, .selected = true, .tiles = 26,
           .objects = {{"Bush_1", 1}, {"Hero", 1}, {"Star", 2}, {"Tree_3", 1}, {"WoodenArrow", 1}},
           .instances = {
               deco("Bush_1"),
               deco("WoodenArrow"),
               deco("Tree_3"),
               {"Hero", {{"flip.horisontal", "0"}}},
           }},
          {.col = 2, .row = 1, .tiles = 16,
           .objects = {{"Bush_3", 1}, {"Bush_5", 1}, {"CheckPoint", 1}, {"Island", 1}, {"Star", 2}},
           .instances = {
               deco("Bush_5"),
               deco("Bush_3"),
               {"CheckPoint", {{"active", "0"}}},
               {"Island", {{"isVertical", "0"}, {"invertDirection", "0"}, {"enableBraking", "0"},
                           {"maxSpeed", "100"}, {"edgeDelay", "0"}, {"leftEdge", "140"}, {"rightEdge", "140"},
                           {"enableMovement", "0"}, {"enableHotUpdate", "0"}}},
           }},
          {.col = 3, .row = 1, .tiles = 25,
           .objects = {{"Bush_2", 1}, {"Bush_6", 1}, {"Island", 1}, {"Star", 2}, {"Tree_1", 1}},
           .instances = {
               deco("Bush_2"),
               deco("Bush_6"),
               deco("Tree_1"),
               {"Island", {{"isVertical", "1"}, {"invertDirection", "0"}, {"enableBraking", "1"},
                           {"maxSpeed", "100"}, {"edgeDelay", "0"}, {"leftEdge", "175"}, {"rightEdge", "140"},
                           {"enableMovement", "1"}, {"enableHotUpdate", "0"}}},
           }},
          {.col = 4, .row = 1, .tiles = 24,
           .objects = {{"Bush_4", 1}, {"Exit", 1}, {"Star", 2}, {"WoodenArrow", 1}},
           .instances = {
               deco("Bush_4"),
               deco("WoodenArrow"),
               {"Exit", {{"stars", "7"}}},
           }},
          {.col = 5, .row = 1, .tiles = 26,
           .objects = {{"Bush_3", 1}, {"Bush_5", 1}, {"Chest", 1}, {"Star", 2}},
           .instances = {
               deco("Bush_3"),
               deco("Bush_5"),
           }},
      },
      .joints = 0,
      .crossRoomJoints = 0,
      .stars = 10,
      .exitStars = 7,
      .decorations = 12,
      .tiles = 117,
      .tileCells = 111,
      .stackedCells = 6,
      .codes = {{"Cba", 97}, {"Cma", 2}, {"Dba", 4}, {"Dbb", 4}, {"Efa", 4}, {"Gbb", 3}, {"Gbc", 3}},
      .walls = {{0, 1, 7}, {1, 0, 1}, {1, 2, 10}, {2, 2, 10}, {3, 2, 10}, {4, 0, 1}, {4, 2, 10}, {5, 0, 1},
                {5, 2, 10}, {6, 1, 7}},
      .dashedCells = 27,
  };
}

// Clouds enter here, 8 in all: 1 + 3 + 2 + 1 + 1 over the rooms. Their pauseTime is "50"
// throughout, while lifeTime falls along the level from "25" in room 1 through "20" in rooms 2 to
// 4 to "15" in room 5. The equal Cloud lines in rooms 2 and 3 are not leftovers: there is one
// entry for each object, so removing a repeated line would put instances out of step with the
// count in objects.
LevelExpectation level6() {
  // Totals: tiles 23 + 21 + 19 + 14 + 16 = 93, stars 3 + 3 + 2 + 2 + 2 = 12, decorations 3 + 3 + 1
  // + 3 + 2 = 12, codes 78 + 2 + 1 + 12 = 93. Clouds, islands and checkpoints are objects but not
  // decorations; only the bushes, trees and the arrow add to that total. The exit asks for 8 of
  // the 12 stars, so some can be missed.
  return LevelExpectation{
      .level = 6,
      .cols = 7,
      .rows = 3,
      .levelTime = 45,
      .commonBackground = "GameBackground",
      .rooms = {
          {.col = 1, .row = 1, .selected = true, .tiles = 23,
           .objects = {{"Bush_5", 1}, {"Cloud", 1}, {"Hero", 1}, {"Star", 3}, {"Tree_4", 1}, {"WoodenArrow", 1}},
           .instances = {
               deco("Bush_5"),
               deco("WoodenArrow"),
               deco("Tree_4"),
               {"Cloud", {{"lifeTime", "25"}, {"pauseTime", "50"}}},
               {"Hero", {{"flip.horisontal", "0"}}},
           }},
          {.col = 2, .row = 1, .tiles = 21,
           .objects = {{"Bush_1", 1}, {"Bush_3", 1}, {"Cloud", 3}, {"Star", 3}, {"Tree_2", 1}},
           .instances = {
               deco("Bush_3"),
               deco("Tree_2"),
               deco("Bush_1"),
               {"Cloud", {{"lifeTime", "20"}, {"pauseTime", "50"}}},
               {"Cloud", {{"lifeTime", "20"}, {"pauseTime", "50"}}},
               {"Cloud", {{"lifeTime", "20"}, {"pauseTime", "50"}}},
           }},
          {.col = 3, .row = 1, .tiles = 19,
           .objects = {{"Bush_6", 1}, {"CheckPoint", 1}, {"Cloud", 2}, {"Star", 2}},
           .instances = {
               deco("Bush_6"),
               {"CheckPoint", {{"active", "0"}}},
               {"Cloud", {{"lifeTime", "20"}, {"pauseTime", "50"}}},
               {"Cloud", {{"lifeTime", "20"}, {"pauseTime", "50"}}},
           }},
          {.col = 4, .row = 1, .tiles = 14,
           .objects = {{"Bush_2", 1}, {"Bush_4", 1}, {"Chest", 1}, {"Cloud", 1}, {"Island", 1}, {"Star", 2},
                       {"Tree_3", 1}},
           .instances = {
               deco("Bush_2"),
               deco("Tree_3"),
               deco("Bush_4"),
               {"Cloud", {{"lifeTime", "20"}, {"pauseTime", "50"}}},
               {"Island", {{"isVertical", "0"}, {"invertDirection", "0"}, {"enableBraking", "0"},
                           {"maxSpeed", "100"}, {"edgeDelay", "0"}, {"leftEdge", "140"}, {"rightEdge", "140"},
                           {"enableMovement", "0"}, {"enableHotUpdate", "0"}}},
           }},
          {.col = 5, .row = 1, .tiles = 16,
           .objects = {{"Bush_1", 1}, {"Bush_5", 1}, {"CheckPoint", 1}, {"Cloud", 1}, {"Exit", 1}, {"Star", 2}},
           .instances = {
               deco("Bush_1"),
               deco("Bush_5"),
               {"CheckPoint", {{"active", "0"}}},
               {"Cloud", {{"lifeTime", "15"}, {"pauseTime", "50"}}},
               {"Exit", {{"stars", "8"}}},
           }},
      },
      .joints = 0,
      .crossRoomJoints = 0,
      .stars = 12,
      .exitStars = 8,
      .decorations = 12,
      .tiles = 93,
      .tileCells = 93,
      .stackedCells = 0,
      .codes = {{"Cba", 78}, {"Cma", 2}, {"Cna", 1}, {"Efa", 12}},
      .walls = {{0, 1, 7}, {1, 0, 1}, {1, 2, 10}, {2, 2, 10}, {3, 2, 10}, {4, 2, 10}, {5, 0, 1}, {5, 2, 10},
                {6, 1, 7}},
      .dashedCells = 38,
  };
}

// Spiders enter here, 6 in all, with two in room 5. The one in room 1 has enableMove "0" and the
// other five "1". They differ otherwise only in their edges and direction: the second spider of
// room 5 has invertDirection "1" and edges of 50, against "0" and 100 for the first. The pause
// limits 2 and 4 are listed although enablePause is "0" for every spider.
LevelExpectation level7() {
  // Totals: tiles 18 + 14 + 16 + 16 + 16 = 80, stars 3 + 2 + 3 + 2 + 2 = 12, decorations 3 + 1 + 2
  // + 2 + 2 = 10, codes 75 + 1 + 4 = 80. The walls are those of level 6, since both have five
  // rooms in a row with openings above columns 2 to 4 left without an entry. The exit's "9" and
  // exitStars have to be changed together.
  return LevelExpectation{
      .level = 7,
      .cols = 7,
      .rows = 3,
      .levelTime = 45,
      .commonBackground = "GameBackground",
      .rooms = {
          {.col = 1, .row = 1, .selected = true, .tiles = 18,
           .objects = {{"Bush_4", 1}, {"Hero", 1}, {"Spider", 1}, {"Star", 3}, {"Tree_1", 1}, {"WoodenArrow", 1}},
           .instances = {
               deco("Bush_4"),
               deco("WoodenArrow"),
               deco("Tree_1"),
               {"Spider", {{"hasHorns", "0"}, {"invertDirection", "0"}, {"enableMove", "0"}, {"leftEdge", "100"},
                           {"rightEdge", "100"}, {"enablePause", "0"}, {"minPause", "2"}, {"maxPause", "4"},
                           {"minDelay", "5"}, {"maxDelay", "8"}}},
               {"Hero", {{"flip.horisontal", "0"}}},
           }},
          {.col = 2, .row = 1, .tiles = 14,
           .objects = {{"Bush_6", 1}, {"CheckPoint", 1}, {"Spider", 1}, {"Star", 2}},
           .instances = {
               deco("Bush_6"),
               {"CheckPoint", {{"active", "0"}}},
               {"Spider", {{"hasHorns", "0"}, {"invertDirection", "0"}, {"enableMove", "1"}, {"leftEdge", "100"},
                           {"rightEdge", "100"}, {"enablePause", "0"}, {"minPause", "2"}, {"maxPause", "4"},
                           {"minDelay", "5"}, {"maxDelay", "8"}}},
           }},
          {.col = 3, .row = 1, .tiles = 16,
           .objects = {{"Bush_3", 1}, {"Bush_5", 1}, {"Spider", 1}, {"Star", 3}},
           .instances = {
               deco("Bush_3"),
               deco("Bush_5"),
               {"Spider", {{"hasHorns", "0"}, {"invertDirection", "0"}, {"enableMove", "1"}, {"leftEdge", "45"},
                           {"rightEdge", "45"}, {"enablePause", "0"}, {"minPause", "2"}, {"maxPause", "4"},
                           {"minDelay", "5"}, {"maxDelay", "8"}}},
           }},
          {.col = 4, .row = 1, .tiles = 16,
           .objects = {{"Bush_2", 1}, {"Chest", 1}, {"Island", 1}, {"Spider", 1}, {"Star", 2}, {"Tree_4", 1}},
           .instances = {
               deco("Bush_2"),
               deco("Tree_4"),
               {"Island", {{"isVertical", "1"}, {"invertDirection", "0"}, {"enableBraking", "1"},
                           {"maxSpeed", "100"}, {"edgeDelay", "0"}, {"leftEdge", "175"}, {"rightEdge", "140"},
                           {"enableMovement", "1"}, {"enableHotUpdate", "0"}}},
               {"Spider", {{"hasHorns", "0"}, {"invertDirection", "0"}, {"enableMove", "1"}, {"leftEdge", "70"},
                           {"rightEdge", "70"}, {"enablePause", "0"}, {"minPause", "2"}, {"maxPause", "4"},
                           {"minDelay", "5"}, {"maxDelay", "8"}}},
           }},
          {.col = 5, .row = 1, .tiles = 16,
           .objects = {{"Bush_1", 1}, {"Bush_4", 1}, {"CheckPoint", 1}, {"Exit", 1}, {"Spider", 2}, {"Star", 2}},
           .instances = {
               deco("Bush_1"),
               deco("Bush_4"),
               {"CheckPoint", {{"active", "0"}}},
               {"Spider", {{"hasHorns", "0"}, {"invertDirection", "0"}, {"enableMove", "1"}, {"leftEdge", "100"},
                           {"rightEdge", "100"}, {"enablePause", "0"}, {"minPause", "2"}, {"maxPause", "4"},
                           {"minDelay", "5"}, {"maxDelay", "8"}}},
               {"Spider", {{"hasHorns", "0"}, {"invertDirection", "1"}, {"enableMove", "1"}, {"leftEdge", "50"},
                           {"rightEdge", "50"}, {"enablePause", "0"}, {"minPause", "2"}, {"maxPause", "4"},
                           {"minDelay", "5"}, {"maxDelay", "8"}}},
               {"Exit", {{"stars", "9"}}},
           }},
      },
      .joints = 0,
      .crossRoomJoints = 0,
      .stars = 12,
      .exitStars = 9,
      .decorations = 10,
      .tiles = 80,
      .tileCells = 80,
      .stackedCells = 0,
      .codes = {{"Cba", 75}, {"Cma", 1}, {"Efa", 4}},
      .walls = {{0, 1, 7}, {1, 0, 1}, {1, 2, 10}, {2, 2, 10}, {3, 2, 10}, {4, 2, 10}, {5, 0, 1}, {5, 2, 10},
                {6, 1, 7}},
      .dashedCells = 35,
  };
}

// Springs enter here, one in each of the five rooms, all with angle "0" and power "700". Bush_3
// stands in rooms 2, 4 and 5 and is counted in each, because objects holds counts for its own room
// and not for the level. As in the other tables, only the room with the Hero is marked selected;
// the rest leave the field out and take its default.
LevelExpectation level8() {
  // Totals: tiles 25 + 22 + 26 + 22 + 22 = 117, stars 3 + 3 + 3 + 2 + 2 = 13, decorations 3 + 3 +
  // 1 + 2 + 2 = 11, codes 108 + 1 + 8 = 117. The tile total equals level 5's, but here each tile
  // has its own cell, so tileCells is 117 as well. The joint counts are 0, as in all these tables.
  return LevelExpectation{
      .level = 8,
      .cols = 7,
      .rows = 3,
      .levelTime = 50,
      .commonBackground = "GameBackground",
      .rooms = {
          {.col = 1, .row = 1, .selected = true, .tiles = 25,
           .objects = {{"Bush_2", 1}, {"Bush_6", 1}, {"Hero", 1}, {"Spring", 1}, {"Star", 3}, {"WoodenArrow", 1}},
           .instances = {
               deco("Bush_2"),
               deco("WoodenArrow"),
               deco("Bush_6"),
               {"Spring", {{"angle", "0"}, {"power", "700"}}},
               {"Hero", {{"flip.horisontal", "0"}}},
           }},
          {.col = 2, .row = 1, .tiles = 22,
           .objects = {{"Bush_3", 1}, {"Bush_5", 1}, {"Spring", 1}, {"Star", 3}, {"Tree_2", 1}},
           .instances = {
               deco("Bush_3"),
               deco("Tree_2"),
               deco("Bush_5"),
               {"Spring", {{"angle", "0"}, {"power", "700"}}},
           }},
          {.col = 3, .row = 1, .tiles = 26,
           .objects = {{"Bush_1", 1}, {"CheckPoint", 1}, {"Spring", 1}, {"Star", 3}},
           .instances = {
               deco("Bush_1"),
               {"CheckPoint", {{"active", "0"}}},
               {"Spring", {{"angle", "0"}, {"power", "700"}}},
           }},
          {.col = 4, .row = 1, .tiles = 22,
           .objects = {{"Bush_3", 1}, {"Bush_4", 1}, {"Chest", 1}, {"Spring", 1}, {"Star", 2}},
           .instances = {
               deco("Bush_4"),
               deco("Bush_3"),
               {"Spring", {{"angle", "0"}, {"power", "700"}}},
           }},
          {.col = 5, .row = 1, .tiles = 22,
           .objects = {{"Bush_3", 1}, {"Bush_5", 1}, {"CheckPoint", 1}, {"Exit", 1}, {"Spring", 1}, {"Star", 2}},
           .instances = {
               deco("Bush_5"),
               deco("Bush_3"),
               {"CheckPoint", {{"active", "0"}}},
               {"Spring", {{"angle", "0"}, {"power", "700"}}},
               {"Exit", {{"stars", "9"}}},
           }},
      },
      .joints = 0,
      .crossRoomJoints = 0,
      .stars = 13,
      .exitStars = 9,
      .decorations = 11,
      .tiles = 117,
      .tileCells = 117,
      .stackedCells = 0,
      .codes = {{"Cba", 108}, {"Cma", 1}, {"Efa", 8}},
      .walls = {{0, 1, 7}, {1, 0, 1}, {1, 2, 10}, {2, 2, 10}, {3, 2, 10}, {4, 2, 10}, {5, 0, 1}, {5, 2, 10},
                {6, 1, 7}},
      .dashedCells = 30,
  };
}

// clang-format on

}  // namespace

std::vector<LevelExpectation> levels2To9() {
  return {level2(), level3(), level4(), level5(), level6(), level7(), level8()};
}

}  // namespace leveltools
