#include <gtest/gtest.h>

#include <set>
#include <string>

#include "levels/LevelChecker.h"
#include "levels/LevelVocabulary.h"
#include "tools/levels/LevelText.h"

// Levels 2 to 9 lead from level 1 (one screen) to level 10 (six rooms of clouds, islands, spiders
// and spikes): each brings one new thing and none steps back in size, time or star need.
namespace {

using namespace leveltools;
using levels_test::joinedLines;
using levels_test::shippedLevel;

// What a player meets in a level: its object classes, spikes, secret ground and moving islands.
std::set<std::string> thingsIn(const LevelExpectation& row) {
  std::set<std::string> out;
  auto islandMoves = [&](const ClassValues& v) {
    for (const auto& [name, value] : v.values)
      if (v.className == "Island" && name == "enableMovement" && value == "1") out.insert("moving Island");
  };
  for (const RoomExpectation& room : row.rooms) {
    for (const Count& c : room.objects)
      if (!isDecoration(c.name)) out.insert(c.name);
    for (const ClassValues& v : room.values) islandMoves(v);
    for (const ClassValues& v : room.instances) islandMoves(v);
  }
  for (const Count& code : row.codes) {
    if (code.name[0] == 'E') out.insert("spikes");
    if (code.name[0] == 'G') out.insert("secret ground");
  }
  return out;
}

TEST(LevelsTwoToNine, EachPassesItsRow) {
  for (int n = 2; n <= 9; ++n) {
    const LevelExpectation* row = expectationFor(n);
    ASSERT_NE(row, nullptr);
    EXPECT_FALSE(row->placeholder) << n;
    CheckResult r = checkLevel(shippedLevel(n), "Level_" + std::to_string(n) + ".xml", row,
                               CheckOptions{levels_test::artDir()});
    EXPECT_TRUE(r.ok()) << "level " << n << joinedLines(r.failures);
  }
}

// Each level brings exactly its own new things, and level 10 meets nothing the ramp has not shown.
TEST(LevelsTwoToNine, EachLevelIntroducesOneThing) {
  const std::set<std::string> introduces[] = {
      {"Hero", "Exit", "Chest", "Star", "Island"},  // level 1
      {"CheckPoint"},
      {"spikes"},
      {"moving Island"},
      {"secret ground"},
      {"Cloud"},
      {"Spider"},
      {"Spring"},
      {"Box", "Button", "Door"},
      {},  // level 10
  };
  std::set<std::string> seen;
  int n = 1;
  for (const std::set<std::string>& want : introduces) {
    const LevelExpectation* row = expectationFor(n);
    ASSERT_NE(row, nullptr);
    std::set<std::string> added;
    for (const std::string& thing : thingsIn(*row))
      if (seen.insert(thing).second) added.insert(thing);
    EXPECT_EQ(added, want) << "level " << n;
    ++n;
  }
}

// From level 1 to level 10 the rooms, the level time and the stars the exit asks for never shrink.
TEST(LevelsTwoToNine, TheRampNeverStepsBack) {
  const LevelExpectation* previous = expectationFor(1);
  ASSERT_NE(previous, nullptr);
  for (int n = 2; n <= 10; ++n) {
    const LevelExpectation* row = expectationFor(n);
    ASSERT_NE(row, nullptr);
    EXPECT_GE(row->rooms.size(), previous->rooms.size()) << "level " << n;
    EXPECT_GE(row->levelTime, previous->levelTime) << "level " << n;
    EXPECT_GE(row->exitStars, previous->exitStars) << "level " << n;
    previous = row;
  }
}

}  // namespace
