/*
 * Checks how level results are merged into a score and how TK_GameProgress keeps such scores in
 * slots on disk. The GameScore tests work in memory; the ProgressTest ones write a slot, close the
 * open stores to imitate a restart, and load it again. A slot whose level count differs is
 * overwritten with a trace message, while one whose contents cannot be used as a score is first
 * kept aside under a .bad name.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "runtime/Externalizable.h"
#include "runtime/Log.h"
#include "runtime/SharedObject.h"
#include "runtime/TempDataDir.h"
#include "tavik/platform/progress/TK_GameProgress.h"

using namespace tavik;

namespace {

// Gives each test its own data directory and collects the trace lines. Stores are closed on both
// sides of a test, because one left open could answer for a slot of the same name in the next.
struct ProgressTest : ::testing::Test {
  TempDataDir dir;
  std::vector<std::string> traces;
  std::function<void(std::string_view)> previous;
  void SetUp() override {
    runtime::SharedObject::closeAllForTests();
    // The sink captures this, so TearDown must put the previous one back before the fixture is
    // destroyed.
    previous = runtime::setTraceSink([this](std::string_view l) { traces.emplace_back(l); });
  }
  void TearDown() override {
    runtime::setTraceSink(previous);
    // Members are destroyed after TearDown, so the stores are closed while their directory still
    // exists.
    runtime::SharedObject::closeAllForTests();
  }
  // What the slot holds on disk, read back as a fresh run would.
  std::shared_ptr<TK_GameScore> stored(const std::string& slot) {
    runtime::SharedObject::closeAllForTests();
    const runtime::Value* v = runtime::SharedObject::getLocal(slot)->data().get(TK_GameProgress::SCORE);
    // Null means either that the slot has no score entry or that the object in it is of another
    // class.
    return v ? std::dynamic_pointer_cast<TK_GameScore>(v->object()) : nullptr;
  }
};

// A score needs init() before its levels count; until then solvedLevels() and openedLevels()
// report 0.
TK_GameScore fresh(std::uint32_t levels) {
  TK_GameScore s;
  s.init(levels);
  return s;
}

}  // namespace

TEST(GameScore, MergeKeepsTheBestOfEachField) {
  TK_GameScore s = fresh(30);
  // The result says whether the score of an already solved level was beaten. The second call
  // therefore returns false although it lifts the stars from 2 to 3 and cuts the time from 40 to
  // 30.
  EXPECT_FALSE(s.saveScore(2, 40, 200, 7));  // first solve
  EXPECT_FALSE(s.saveScore(3, 30, 150, 7));  // lower score: not better
  // The pointer leads into the score's own list, so the later merge shows through it without
  // another lookup.
  const LevelScore* level = s.getLevel(7);
  EXPECT_EQ(level->stars, 3);
  EXPECT_EQ(level->time, 30);  // the faster run
  EXPECT_EQ(level->score, 200);
  EXPECT_TRUE(s.saveScore(1, 50, 300, 7));
  EXPECT_EQ(level->stars, 3);
  EXPECT_EQ(level->time, 30);
  EXPECT_EQ(level->score, 300);
  EXPECT_TRUE(level->solved);
  EXPECT_FALSE(s.saveScore(3, 10, 999, 31));  // outside: nothing merged
  EXPECT_EQ(s.getLevel(0), nullptr);
  EXPECT_EQ(s.getLevel(31), nullptr);
  EXPECT_FALSE(s.levelIsSolved(31));
  EXPECT_EQ(s.totalScore(), 300);
  s.clearLevel(7);
  EXPECT_FALSE(s.levelIsSolved(7));
  EXPECT_EQ(s.totalScore(), 0);
}

TEST(GameScore, LowerScoresWinWhenMinimalIsBest) {
  TK_GameScore s;
  // The last argument reverses the comparison: after 500, a 400 is better and 450 is not. The
  // first solve is stored as it comes, since an unsolved level sets no mark to beat.
  s.init(3, 1, true);
  EXPECT_FALSE(s.saveScore(1, 9, 500, 1));
  EXPECT_EQ(s.getLevel(1)->score, 500);
  EXPECT_TRUE(s.saveScore(1, 9, 400, 1));
  EXPECT_FALSE(s.saveScore(1, 9, 450, 1));
  EXPECT_EQ(s.getLevel(1)->score, 400);
}

TEST(GameScore, OpenedSolvedAndCompletion) {
  TK_GameScore s = fresh(30);
  EXPECT_EQ(s.openedLevels(), 1);
  for (std::uint32_t n = 1; n <= 5; ++n) s.saveScore(3, 10, 100, n);
  EXPECT_EQ(s.solvedLevels(), 5u);
  EXPECT_EQ(s.openedLevels(), 6);
  EXPECT_EQ(s.bestSolvedLevels(), 5u);
  // Stops at 29 so that the last level is solved on its own. One more level is open than solved, 6
  // after 5, but the count is capped at the total: 30 solved levels open 30, not 31.
  for (std::uint32_t n = 6; n < 30; ++n) s.saveScore(1, 10, 100, n);
  EXPECT_FALSE(s.gameComplete);
  s.saveScore(1, 10, 100, 30);
  EXPECT_TRUE(s.gameComplete);
  EXPECT_EQ(s.openedLevels(), 30);
  s.clearScore();
  s.saveScore(1, 10, 100, 30);
  EXPECT_TRUE(s.gameComplete);  // stays set
  EXPECT_EQ(s.solvedLevels(), 1u);
}

TEST(GameScore, CloneCopiesTheBodyButNotTheLimits) {
  TK_GameScore s = fresh(4);
  s.saveScore(2, 33, 1200, 2);
  s.enableMusic = false;
  s.userData["name"] = "x";
  auto copy = s.clone();
  EXPECT_EQ(copy->getLevel(2)->score, 1200);
  EXPECT_EQ(copy->getLevel(2)->time, 33);
  EXPECT_FALSE(copy->enableMusic);
  EXPECT_TRUE(copy->enableSound);
  EXPECT_EQ(copy->userData, s.userData);
  EXPECT_EQ(copy->solvedLevels(), 0u);  // no total levels until init
  EXPECT_EQ(copy->openedLevels(), 0);
  // The copied list has 4 entries, so init(4) accepts it and level 2 counts as solved again.
  EXPECT_TRUE(copy->init(4));
  EXPECT_EQ(copy->solvedLevels(), 1u);
  EXPECT_FALSE(copy->init(5));  // another length: the list stays
  EXPECT_EQ(copy->levelCount(), 4u);
}

TEST_F(ProgressTest, FirstStartWritesAFreshSlot) {
  TK_GameProgress progress(30);
  auto score = progress.loadGame("slot");
  EXPECT_EQ(score->levelCount(), 30u);
  EXPECT_EQ(score->openedLevels(), 1);
  EXPECT_TRUE(score->enableMusic);
  EXPECT_TRUE(score->enableSound);
  auto onDisk = stored("slot");
  ASSERT_TRUE(onDisk);
  // The record written at first start has no level list yet, although the score handed to the
  // caller already has 30 levels.
  EXPECT_EQ(onDisk->levelCount(), 0u);
  EXPECT_TRUE(onDisk->awards.isNull());
  EXPECT_TRUE(onDisk->userData.isNull());
}

TEST_F(ProgressTest, SlotSurvivesARestart) {
  {
    TK_GameProgress progress(30);
    auto score = progress.loadGame("slot");
    score->saveScore(3, 45, 1300, 4);
    score->enableSound = false;
    progress.saveGame("slot", *score);
    score->saveScore(3, 45, 9999, 5);  // not saved again
  }
  // Makes the next load read the file instead of a store that is still open in memory.
  runtime::SharedObject::closeAllForTests();
  TK_GameProgress progress(30);
  auto score = progress.loadGame("slot");
  EXPECT_EQ(score->getLevel(4)->score, 1300);
  EXPECT_FALSE(score->levelIsSolved(5));
  EXPECT_FALSE(score->enableSound);
  // Only level 4 is solved, so 1 + 1 = 2 levels are open: the count follows the number of solved
  // levels and not the highest one.
  EXPECT_EQ(score->openedLevels(), 2);
  EXPECT_TRUE(traces.empty());
}

TEST_F(ProgressTest, AnotherLevelCountOverwritesTheSlot) {
  {
    TK_GameProgress old(25);
    auto score = old.loadGame("slot");
    score->saveScore(3, 1, 100, 1);
    old.saveGame("slot", *score);
  }
  runtime::SharedObject::closeAllForTests();
  TK_GameProgress progress(30);
  auto score = progress.loadGame("slot");
  EXPECT_EQ(score->levelCount(), 30u);
  EXPECT_FALSE(score->levelIsSolved(1));
  // The message says in Russian that the number of levels has changed and that slot was
  // overwritten. It must be the only trace line.
  EXPECT_EQ(traces, (std::vector<std::string>{"Изменилось количество уровней, произошла перезапись слота slot"}));
  EXPECT_EQ(stored("slot")->levelCount(), 0u);
}

TEST_F(ProgressTest, UnreadableSlotIsKeptAside) {
  std::filesystem::path file = runtime::SharedObject::fileOf("slot");
  // The temporary stream closes at the end of this statement, so the bytes are in the file before
  // loadGame() opens it.
  std::ofstream(file, std::ios::binary) << "not a store";
  TK_GameProgress progress(30);
  auto score = progress.loadGame("slot");
  EXPECT_EQ(score->solvedLevels(), 0u);
  bool keptAside = false;
  for (auto& entry : std::filesystem::directory_iterator(dir.path()))
    keptAside |= entry.path().filename().string().find(".bad") != std::string::npos;
  EXPECT_TRUE(keptAside);
  // The first start after the damage has put a usable slot in place; clearing it removes the file
  // under the slot's own name.
  progress.clearSlot("slot");
  EXPECT_FALSE(std::filesystem::exists(file));
}

TEST(GameScoreAlias, IsRegisteredBeforeAnyStoreIsOpened) {
  // No TK_GameProgress has been made in this test.
  EXPECT_TRUE(std::dynamic_pointer_cast<TK_GameScore>(runtime::makeByAlias(TK_GameScore::ALIAS)));
}

namespace {
// A record of a class this build does not know (a later version's, say).
struct LaterRecord : runtime::Externalizable {
  // The file itself is well formed, but no class is registered here under this alias, so the
  // record cannot be rebuilt on reading.
  std::string classAlias() const override { return "tavik.platform.progress.LaterScore"; }
  void writeExternal(runtime::DataOutput& out) const override { out.writeUTF("progress of a later version"); }
  void readExternal(runtime::DataInput&) override {}
};
}  // namespace

TEST_F(ProgressTest, ASlotWhoseRecordCannotBeReadIsKeptAsideNotOverwritten) {
  runtime::SharedObject* store = runtime::SharedObject::getLocal("slot");
  store->data()[TK_GameProgress::SCORE] = runtime::Value(std::make_shared<LaterRecord>());
  ASSERT_EQ(store->flush(), runtime::SharedObject::FlushStatus::Flushed);
  runtime::SharedObject::closeAllForTests();
  auto file = runtime::SharedObject::fileOf("slot");
  std::ifstream in(file, std::ios::binary);
  // Taken before loadGame(), which replaces the slot, so that the file kept aside can be compared
  // byte for byte.
  std::string original{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};

  TK_GameProgress progress(30);
  auto score = progress.loadGame("slot");
  EXPECT_EQ(score->openedLevels(), 1);  // a fresh record to play on
  std::ifstream kept(file.string() + ".bad", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), std::istreambuf_iterator<char>()), original);
  EXPECT_TRUE(stored("slot"));  // and the slot now holds the fresh record
}

TEST_F(ProgressTest, ASlotHoldingAnotherKindOfValueUnderTheScoreIsKeptAsideNotOverwritten) {
  // In each case the store can be read, but the value under the score key is not a TK_GameScore.
  struct Case {
    const char* what;
    runtime::Value value;
  } cases[] = {
      {"a number", runtime::Value(7)},
      {"a record", runtime::Value(runtime::Record{{"solved", runtime::Value(true)}})},
      {"a list", runtime::Value(runtime::Array{runtime::Value("x")})},
  };
  auto file = runtime::SharedObject::fileOf("slot");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A copy left by the previous case could otherwise satisfy the check for this one.
    std::filesystem::remove(file.string() + ".bad");
    runtime::SharedObject* store = runtime::SharedObject::getLocal("slot");
    store->data()[TK_GameProgress::SCORE] = c.value;
    // An unrelated entry, which has to survive in the copy as well because the whole file is
    // compared.
    store->data()["other"] = "kept too";
    ASSERT_EQ(store->flush(), runtime::SharedObject::FlushStatus::Flushed);
    runtime::SharedObject::closeAllForTests();
    std::ifstream in(file, std::ios::binary);
    std::string original{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};

    TK_GameProgress progress(30);
    auto score = progress.loadGame("slot");
    EXPECT_EQ(score->openedLevels(), 1);
    std::ifstream kept(file.string() + ".bad", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), std::istreambuf_iterator<char>()), original);
    EXPECT_TRUE(stored("slot"));
    // The store is closed before its file is removed, so the next case starts from an empty slot
    // and not from one held in memory.
    runtime::SharedObject::closeAllForTests();
    std::filesystem::remove(file);
  }
}
