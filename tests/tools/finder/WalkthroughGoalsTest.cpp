// The finder's goals read against level documents, the progress they make in order, and the
// path lengths that guide the search around the terrain.
#include <gtest/gtest.h>

#include <pugixml.hpp>
#include <string>
#include <vector>

#include "levels/LevelGeometry.h"
#include "levels/LevelVocabulary.h"
#include "levels/finder/NavigationField.h"
#include "levels/finder/WalkthroughGoals.h"
#include "tools/levels/LevelText.h"

namespace {

using namespace walkfinder;

tavik::LevelDocument readDocument(const std::string& text) {
  tavik::LevelDocumentReader reader("doc", leveltools::ROOM_COLS, leveltools::ROOM_ROWS);
  pugi::xml_document xml;
  reader.parse(xml, text);
  return reader.read(xml);
}

// The ids of the objects each goal may be taken by.
std::vector<std::vector<std::int32_t>> idsOf(const GoalSet& set) {
  std::vector<std::vector<std::int32_t>> out;
  for (const Goal& g : set.goals) {
    out.emplace_back();
    for (std::size_t o : g.objects) out.back().push_back(set.objects[o].id);
  }
  return out;
}

TEST(WalkthroughGoals, NamesPickObjectsOfLevelOneByClassIndexOrId) {
  const tavik::LevelDocument level1 = readDocument(levels_test::shippedLevel(1));
  struct Case {
    std::vector<std::string> specs;
    std::vector<std::vector<std::int32_t>> ids;
  };
  const Case cases[] = {
      // No goals: the five stars the exit needs (any of them each), then the exit.
      {{}, {{7, 8, 9, 10, 11}, {7, 8, 9, 10, 11}, {7, 8, 9, 10, 11}, {7, 8, 9, 10, 11}, {7, 8, 9, 10, 11}, {6}}},
      {{"star:2", "EXIT"}, {{8}, {6}}},
      {{"id:11", "chest", "exit"}, {{11}, {5}, {6}}},
      // A star named alone is no candidate of the goals that take any star.
      {{"star", "star:1", "island:3"}, {{8, 9, 10, 11}, {7}, {4}}},
  };
  for (const Case& c : cases) {
    GoalSet set = resolveGoals(level1, c.specs);
    EXPECT_EQ(idsOf(set), c.ids) << describeGoals(set);
  }
  const GoalSet defaults = resolveGoals(level1, {});
  EXPECT_EQ(describeGoals(defaults), "star, star, star, star, star, exit");
  EXPECT_EQ(defaults.warning, "");
  EXPECT_DOUBLE_EQ(defaults.objects.back().x, 2 * 700 + 560) << "world px: the exit's room is room 2,1";
  EXPECT_DOUBLE_EQ(defaults.objects.back().y, 490 + 236);
  EXPECT_NE(resolveGoals(level1, {"star", "exit"}).warning.find("the exit needs 5 stars"), std::string::npos);
  // The search aims at a star itself, but above a chest: it opens under a hero landing on it.
  const GoalSet chest = resolveGoals(level1, {"star:1", "chest"});
  EXPECT_DOUBLE_EQ(chest.objects[0].ty, chest.objects[0].y);
  EXPECT_DOUBLE_EQ(chest.objects[1].ty, chest.objects[1].y - 64);
}

TEST(WalkthroughGoals, NamesThatFitNoObjectAreRefusedWithTheReason) {
  const tavik::LevelDocument level1 = readDocument(levels_test::shippedLevel(1));
  struct Case {
    const char* spec;
    const char* message;
  };
  const Case cases[] = {
      {"star:6", "goal \"star:6\": the level holds 5 object(s) of class Star"},
      {"star:0", "goal \"star:0\": the part after ':' is a number from 1"},
      {"star:x", "goal \"star:x\": the part after ':' is a number from 1"},
      {"id:999", "goal \"id:999\": the level holds no object with id 999"},
      {"id", "goal \"id\": an id goal names the id"},
      {"spring", "goal \"spring\": the level holds no object of class spring"},
  };
  for (const Case& c : cases) {
    try {
      resolveGoals(level1, {c.spec});
      ADD_FAILURE() << c.spec << ": accepted";
    } catch (const GoalError& e) {
      EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
    }
  }
  EXPECT_THROW(resolveGoals(level1, {"star:1", "id:7"}), GoalError) << "one object named by two goals";
}

TEST(WalkthroughGoals, ProgressCountsGoalsTakenInOrderEachByItsOwnObject) {
  const tavik::LevelDocument level1 = readDocument(levels_test::shippedLevel(1));
  const GoalSet set = resolveGoals(level1, {"star", "star", "star:1", "exit"});
  auto bit = [&](std::int32_t id) {
    for (std::size_t i = 0; i < set.objects.size(); ++i)
      if (set.objects[i].id == id) return std::uint64_t{1} << i;
    ADD_FAILURE() << "no object " << id;
    return std::uint64_t{0};
  };
  auto idsNext = [&](std::uint64_t taken) {
    std::vector<std::int32_t> ids;
    for (std::size_t o : progressOf(set, taken).next) ids.push_back(set.objects[o].id);
    return ids;
  };
  EXPECT_EQ(progressOf(set, 0).done, 0u);
  EXPECT_EQ(idsNext(bit(7)), (std::vector<std::int32_t>{8, 9, 10, 11})) << "star 1 takes no goal of any star";
  EXPECT_EQ(progressOf(set, bit(9)).done, 1u);
  EXPECT_EQ(idsNext(bit(9)), (std::vector<std::int32_t>{8, 10, 11})) << "the next any star: another one";
  EXPECT_EQ(progressOf(set, bit(9) | bit(11)).done, 2u);
  EXPECT_EQ(idsNext(bit(9) | bit(11)), (std::vector<std::int32_t>{7}));
  EXPECT_EQ(progressOf(set, bit(9) | bit(11) | bit(6)).done, 2u) << "the exit before star 1 does not count yet";
  EXPECT_EQ(progressOf(set, bit(9) | bit(11) | bit(7) | bit(6)).done, 4u);
}

TEST(WalkthroughGoals, PointsLeadTheSearchInWorldOrRoomPixelsEachAGoalOfItsOwn) {
  const tavik::LevelDocument level1 = readDocument(levels_test::shippedLevel(1));
  const GoalSet set = resolveGoals(level1, {"at:2,1,100,391", "star:1", "AT:1500.5,881", "at:2,1,100,391", "exit"});
  ASSERT_EQ(set.goals.size(), 5u);
  const GoalObject& room = set.objects[set.goals[0].objects.front()];
  const GoalObject& world = set.objects[set.goals[2].objects.front()];
  EXPECT_EQ(room.className, GoalObject::POINT);
  EXPECT_EQ(room.id, 0) << "no object of the level";
  EXPECT_DOUBLE_EQ(room.tx, 1500);
  EXPECT_DOUBLE_EQ(room.ty, 881);
  EXPECT_EQ(room.col, 2u);
  EXPECT_DOUBLE_EQ(world.tx, 1500.5);
  EXPECT_EQ(world.row, 1u);
  EXPECT_NE(set.goals[0].objects, set.goals[3].objects) << "the same point twice: two goals, passed twice";
  EXPECT_EQ(describeGoals(set), "at:2,1,100,391, star:1, AT:1500.5,881, at:2,1,100,391, exit");
  EXPECT_THROW(resolveGoals(level1, {"point"}), GoalError) << "points are no class of the level";

  for (const char* bad : {"at:", "at:1", "at:1,2,3", "at:1,2,3,4,5", "at:x,2", "at:1,,2", "at:1e9,2", "at:nan,2",
                          "at:-1,0,5,5", "at:1.5,0,5,5"}) {
    try {
      resolveGoals(level1, {bad});
      ADD_FAILURE() << bad << ": accepted";
    } catch (const GoalError& e) {
      EXPECT_EQ(std::string(e.what()).rfind(std::string("goal \"") + bad + "\": ", 0), 0u) << e.what();
    }
  }
}

TEST(WalkthroughGoals, ObjectsWithoutAnIdTakeTheNextFreeOneAsTheLoaderGivesIt) {
  std::string text = levels_test::edited(levels_test::shippedLevel(1), "id=\"8\"", "id=\"0\"");
  // Document order: ids 12..15 (the bushes), 6, 7, then the star without an id gets 16.
  const GoalSet set = resolveGoals(readDocument(text), {"star:2"});
  EXPECT_EQ(idsOf(set), (std::vector<std::vector<std::int32_t>>{{16}}));
}

TEST(NavigationField, PathsGoRoundTheTerrainAndMatchTheStraightLineInTheOpen) {
  // Level 1's room 2,1 (world x 1400 to 2100, y 490 to 980) is open above its floor; the wall
  // columns of rooms 1,1 and 3,1 close it on both sides; the map's top row is open sky.
  const tavik::LevelDocument level1 = readDocument(levels_test::shippedLevel(1));
  const leveltools::LevelTerrain terrain(level1);
  const double floorStar = 490 + 395;
  const NavigationField field(terrain, level1.cols, level1.rows, 1400 + 630, floorStar);
  EXPECT_NEAR(field.distance(1400 + 245, floorStar), 385, NavigationField::STEP * 1.5);
  EXPECT_NEAR(field.distance(1400 + 630, floorStar), 0, 2 * NavigationField::STEP);
  // Inside the ground below the floor there is no way out: far, but finite.
  EXPECT_GE(field.distance(1400 + 350, 980 + 35), NavigationField::UNREACHABLE);
  // Beyond the right wall column (x 2100 to 2170) the path climbs over it through the sky.
  EXPECT_GT(field.distance(2240, floorStar), 2 * (floorStar - 490));
}

}  // namespace
