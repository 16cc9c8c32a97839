/*
 * Records mouse and key input frame by frame, turns it into the XML document and plays that back.
 * A recorded frame is one token such as 120_45_click_dn-38: the position first, then the events
 * that followed it, joined by underscores. Tokens are separated by spaces, and up to sixty of them
 * go into one second element.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <pugixml.hpp>
#include <sstream>
#include <string>

#include "runtime/Errors.h"
#include "runtime/TempDataDir.h"
#include "tavik/platform/math/TK_Math.h"
#include "tavik/platform/utils/TK_WalkPlayer.h"
#include "tavik/platform/utils/TK_WalkRecorder.h"

using namespace tavik;

namespace {
// The random mode is a global that outlives the test, so it is put back on scope exit, also when a
// failed ASSERT returns early.
struct SavedMode {
  bool saved = TK_Math::pseudoRandom;
  ~SavedMode() { TK_Math::pseudoRandom = saved; }
};
}  // namespace

TEST(Walkthrough, RecordingRoundTripsThroughItsDocument) {
  SavedMode mode;
  // Switched off first, so the check below proves that creating the recorder turns it on.
  TK_Math::pseudoRandom = false;
  TK_WalkRecorder recorder("walk_5");
  EXPECT_TRUE(TK_Math::pseudoRandom);
  recorder.keyDown(39);  // before the first frame: key state only
  recorder.addClick();   // dropped
  recorder.addMouseXY(120, 45);
  recorder.addClick();
  recorder.keyDown(38);
  recorder.addMouseXY(-3, 7.9);
  recorder.keyDown(38);  // repeated while held: nothing
  recorder.keyUp(39);
  recorder.keyUp(38);
  recorder.keyUp(38);  // a second release writes again
  // Two frames exist already, so these make 61: the first element takes 60 and the last frame
  // opens a second one.
  for (int i = 0; i < 59; ++i) recorder.addMouseXY(i, 0);

  pugi::xml_document doc;
  std::string xml = recorder.xml();
  ASSERT_TRUE(doc.load_string(xml.c_str()));
  pugi::xml_node level = doc.child("level");
  EXPECT_EQ(level.attribute("clicks").as_int(), 1);
  auto second = level.child("second");
  std::string first = second.attribute("data").as_string();
  // Cuts out the first two tokens. Key 39 went down before the first frame and so has no dn entry,
  // but its release is written; 7.9 is cut to 7.
  EXPECT_EQ(first.substr(0, first.find(' ', first.find(' ') + 1)), "120_45_click_dn-38 -3_7_up-39_up-38_up-38");
  std::istringstream tokens(first);
  int count = 0;
  for (std::string t; tokens >> t;) ++count;
  EXPECT_EQ(count, 60);
  EXPECT_EQ(std::string(second.next_sibling("second").attribute("data").as_string()), "58_0");  // 61st frame

  TK_WalkPlayer player(xml);
  const WalkStep* step = player.getStep();  // the first recorded frame
  ASSERT_TRUE(step);
  EXPECT_EQ(step->x, "120");
  EXPECT_EQ(step->y, "45");
  EXPECT_TRUE(step->click);
  EXPECT_EQ(step->keysDown, (std::vector<std::uint32_t>{38}));
  step = player.getStep();
  EXPECT_EQ(step->keysUp, (std::vector<std::uint32_t>{39, 38, 38}));
  EXPECT_FALSE(step->click);
  int rest = 0;
  while (player.getStep()) ++rest;
  // Two of the 61 frames were read above. After the end the player keeps returning null and its
  // timer stays at 61.
  EXPECT_EQ(rest, 59);
  EXPECT_EQ(player.getStep(), nullptr);
  EXPECT_EQ(player.timer, 61);
}

TEST(Walkthrough, PlayerReadsAnyElementAndIgnoresUnknownFields) {
  TK_WalkPlayer player(R"(<level clicks="0"><minute data="1_2_zz-5_dn-37_up-x"/><second data="3_4"/></level>)");
  const WalkStep* step = player.getStep();
  ASSERT_TRUE(step);
  EXPECT_EQ(step->keysDown, (std::vector<std::uint32_t>{37}));
  EXPECT_EQ(step->keysUp, (std::vector<std::uint32_t>{0}));  // not a number: 0
  // The first element held a single frame, so reading goes on into the next element whatever its
  // name is.
  EXPECT_EQ(player.getStep()->x, "3");

  TK_WalkPlayer other(R"(<level><second data="9_9"/></level>)");  // its own position
  EXPECT_EQ(other.getStep()->x, "9");
  EXPECT_EQ(other.getStep(), nullptr);
  EXPECT_EQ(player.getStep(), nullptr);

  TK_WalkPlayer emptied(R"(<level><second data="1_1 2_2"/></level>)");
  emptied.destroy();
  EXPECT_EQ(emptied.getStep(), nullptr);
  // The position still moved on by one, although the step itself was gone.
  EXPECT_EQ(emptied.timer, 1);  // the list keeps its length

  EXPECT_THROW(TK_WalkPlayer("<level><second"), runtime::Error);
}

TEST(Walkthrough, SavesUnderTheLevelName) {
  TempDataDir dir;
  TK_WalkRecorder recorder("walk_5");
  recorder.addMouseXY(1, 2);
  auto path = recorder.saveXML();
  ASSERT_TRUE(path.has_value());
  EXPECT_EQ(path->filename(), "walk_5.xml");
  std::ifstream in(*path);
  std::stringstream text;
  text << in.rdbuf();
  // The file must hold exactly the text that xml() returns.
  EXPECT_EQ(text.str(), recorder.xml());
}
