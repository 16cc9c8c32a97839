/*
 * Follows walkthrough text through its whole path: parsed into a plan of key ranges, compiled to
 * XML, and replayed by the walk player into the keys held at each frame. Other tests take the side
 * road through per-frame key masks, which can be written back as text or compiled directly. Keys
 * appear as codes in the replayed steps, 37 for left, 38 for up and 39 for right, and as HOLD_
 * bits in the masks.
 */
#include <gtest/gtest.h>

#include <set>

#include "levels/WalkthroughText.h"
#include "tavik/platform/utils/TK_WalkPlayer.h"
#include "tools/levels/LevelText.h"

namespace {

using namespace leveltools;

// The keys held after each frame, as the game's controller applies a replayed step: presses
// first, then releases.
std::vector<std::set<std::uint32_t>> replay(const std::string& xml, std::vector<const tavik::WalkStep*>* steps = nullptr) {
  tavik::TK_WalkPlayer player(xml);
  std::vector<std::set<std::uint32_t>> frames;
  std::set<std::uint32_t> held;
  while (const tavik::WalkStep* step = player.getStep()) {
    for (std::uint32_t k : step->keysDown) held.insert(k);
    // Releasing after pressing means that a key named in both lists of one step ends the frame up.
    for (std::uint32_t k : step->keysUp) held.erase(k);
    // The whole set is stored for every step, idle ones included, so an index into the result is a
    // frame number.
    frames.push_back(held);
    if (steps) steps->push_back(step);
  }
  return frames;
}

TEST(WalkthroughText, RangesCompileToThePressAndReleaseStepsThePlayerReplays) {
  // Ranges include their last frame, and the release falls on the frame after it: Right goes down
  // at 0 and up at 3, Up goes down at 1 and up at 2, which makes four steps.
  WalkthroughPlan plan = parseWalkthrough("# two keys\n0-2 right\n\n1 up   # a jump\n", "w.txt");
  EXPECT_EQ(plan.frames, 4u) << "until the frame after the last release";
  std::string xml = compileWalkthrough(plan);
  EXPECT_NE(xml.find("<level clicks=\"0\">"), std::string::npos) << xml;

  tavik::TK_WalkPlayer player(xml);
  struct Step {
    std::vector<std::uint32_t> down, up;
  };
  const Step want[] = {{{39}, {}}, {{38}, {}}, {{}, {38}}, {{}, {39}}};
  for (const Step& w : want) {
    const tavik::WalkStep* step = player.getStep();
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->keysDown, w.down);
    EXPECT_EQ(step->keysUp, w.up);
    EXPECT_EQ(step->x, "0");
    EXPECT_EQ(step->y, "0");
  }
  EXPECT_EQ(player.getStep(), nullptr);
}

TEST(WalkthroughText, OverlapsHoldOnAndTheEndLineSetsTheLength) {
  // Right is asked for by both ranges and must stay down from 0 to 20 without a gap at frame 10 or
  // 11. The end line gives 100 frames, 0 to 99, so the last 79 hold nothing.
  auto frames = replay(compileWalkthrough(parseWalkthrough("0-10 right\n5-20 right left\n100 end\n", "w")));
  ASSERT_EQ(frames.size(), 100u);
  for (std::size_t f = 0; f < frames.size(); ++f) {
    std::set<std::uint32_t> want;
    if (f <= 20) want.insert(39);
    if (f >= 5 && f <= 20) want.insert(37);
    EXPECT_EQ(frames[f], want) << "frame " << f;
  }
  // A key held to the last frame is never released.
  std::vector<const tavik::WalkStep*> steps;
  // With the end at 10 the last frame is 9, and the release of Up would fall on frame 10, past the
  // end.
  auto held = replay(compileWalkthrough(parseWalkthrough("3-9 up\n10 end", "w")), &steps);
  ASSERT_EQ(held.size(), 10u);
  EXPECT_EQ(held.back(), std::set<std::uint32_t>{38});
}

TEST(WalkthroughText, TheLevelOneDraftReplaysItsRangesFrameByFrame) {
  std::string text = levels_test::readText(std::string(RQ_SOURCE_DIR) + "/walkthroughs/Level_1.txt");
  WalkthroughPlan plan = parseWalkthrough(text, "Level_1.txt");
  auto frames = replay(compileWalkthrough(plan));
  ASSERT_EQ(frames.size(), plan.frames);
  for (std::uint32_t f = 0; f < plan.frames; ++f) {
    std::set<std::uint32_t> want;
    // The expected keys come from the plan's own ranges, so the draft can be edited without
    // touching this test.
    for (const KeyRange& r : plan.ranges)
      if (f >= r.first && f <= r.last) want.insert(r.key);
    ASSERT_EQ(frames[f], want) << "frame " << f;
  }
}

TEST(WalkthroughText, HeldKeysWriteBackAsLinesThatReadAsTheSameKeys) {
  const std::string text = "0-80 right\n30 up\n50-60 left up\n100-101 left\n";
  HeldKeys held = heldKeys(parseWalkthrough(text, "w"));
  // The last key is held at frame 101 and released at 102, so the masks cover frames 0 to 102.
  ASSERT_EQ(held.size(), 103u);
  EXPECT_EQ(held[30], HOLD_RIGHT | HOLD_UP);
  EXPECT_EQ(held[55], HOLD_LEFT | HOLD_UP | HOLD_RIGHT);
  EXPECT_EQ(held[102], 0);
  const std::string lines = writeHeldKeys(held);
  EXPECT_EQ(lines, "0-80 right\n30 up\n50-60 left up\n100-101 left\n");
  EXPECT_EQ(heldKeys(parseWalkthrough(lines, "w")), held);
  // Ranges already running at frame 56 are cut to start there, finished ones such as 30 up are
  // dropped, and frame numbers are not shifted to zero.
  EXPECT_EQ(writeHeldKeys(held, 56), "56-60 left up\n56-80 right\n100-101 left\n") << "only the frames from 56 on";
  EXPECT_EQ(compileHeldKeys(held), compileWalkthrough(parseWalkthrough(text, "w")));
}

TEST(WalkthroughText, KeysThatTakeOverAGameInPlayStateEveryKeyInTheirFirstFrame) {
  // The game holds Up and Right; the keys hold Right for a frame, then nothing.
  tavik::TK_WalkPlayer player(compileHeldKeys({HOLD_RIGHT, 0}, HOLD_UP | HOLD_RIGHT));
  // The set starts with the keys the game already holds, which is why replay(), starting from an
  // empty set, cannot be used. The first step has to lift Up while Right stays down.
  std::set<std::uint32_t> held{38, 39};
  std::vector<std::set<std::uint32_t>> frames;
  while (const tavik::WalkStep* step = player.getStep()) {
    for (std::uint32_t k : step->keysDown) held.insert(k);
    for (std::uint32_t k : step->keysUp) held.erase(k);
    frames.push_back(held);
  }
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[0], std::set<std::uint32_t>{39});
  EXPECT_EQ(frames[1], std::set<std::uint32_t>{});
}

TEST(WalkthroughText, AStartWithoutItsEndLineKeepsEverythingElseAsWritten) {
  // The end line goes together with its comment and its CRLF ending, while the blank line before
  // it stays.
  EXPECT_EQ(withoutEndLine("# start\n0-10 right  # roll\n\n40 end   # stop here\r\n"), "# start\n0-10 right  # roll\n\n");
  EXPECT_EQ(withoutEndLine("0-10 right\n"), "0-10 right\n");
}

TEST(WalkthroughText, BadLinesNameTheirLine) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"0-10 right\nx right\n", "w: line 2: \"x\" is not a frame"},
      {"5-3 right", "w: line 1: the range 5-3 ends before it begins"},
      {"0-10 jump", "w: line 1: \"jump\" is no key: the keys are left, right and up"},
      {"0-10", "w: line 1: a frame range names the keys held"},
      {"10 end\n20 right", "w: line 2: nothing may follow the end line"},
      {"0-9 right\n5 end", "w: line 2: the walkthrough ends at frame 5, but a key is held at frame 9"},
      {"1-2 end", "w: line 1: the end line names one frame"},
      {"0-1000000 right", "w: line 1: \"0-1000000\" is not a frame"},
      {"# nothing\n\n", "w: the walkthrough holds no frame"},
      {"-3 right", "w: line 1: \"-3\" is not a frame"},
  };
  for (const Case& c : cases) {
    try {
      parseWalkthrough(c.text, "w");
      // Reached only when the parser accepted the text without throwing.
      ADD_FAILURE() << c.text << ": accepted";
    } catch (const WalkthroughError& e) {
      // Searching backwards from position 0 matches only at the very start, so the message must
      // begin with the expected words but may go on after them.
      EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
    }
  }
}

}  // namespace
