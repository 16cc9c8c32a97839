#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tavik/platform/animation/TK_AnimationFactory.h"

using tavik::TK_AnimationFactory;

namespace {

std::string readDocument(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

constexpr double kDeg = M_PI / 180;

}  // namespace

// The bat's wing for the GPU display path: its document reads into the bones, keys and stroke
// the game relies on.
TEST(MonsterWing, TheDocumentReadsIntoItsBonesAndStroke) {
  const std::string path = RQ_SOURCE_DIR "/assets/animations/monsterWing.xml";
  std::string text = readDocument(path);
  ASSERT_FALSE(text.empty()) << path;
  auto wing = TK_AnimationFactory::parseFromXML("monsterWing", std::string_view(text), 1, path);
  ASSERT_TRUE(wing);
  EXPECT_EQ(TK_AnimationFactory::getAnimation("monsterWing"), wing);

  // Six sprite bones, front to back.
  std::vector<std::string> names;
  for (const auto& bone : wing->bones) {
    names.push_back(bone.name);
    EXPECT_EQ(bone.type, "Sprite") << bone.name;
  }
  EXPECT_EQ(names, (std::vector<std::string>{"BatWingLower", "BatWingUpper", "BatWingFinger", "BatWingFinger",
                                             "BatWingFinger", "BatWingMembrane"}));
  struct Rest {
    double x, y, r, sx, sy;
  };
  const Rest rest[] = {{-20.6, -22.1, -4.77, 1, 1},   {0, -0.05, 9.56, 1, 1},      {-21.8, -13.2, 23.07, 1, 1.01},
                       {-21.7, -13.35, -1.56, 1, 1.03}, {-21.1, -14.6, -21.54, 1, 1.01}, {-21.8, -15.25, -3.79, 0.88, 0.98}};
  for (std::size_t i = 0; i < 6; ++i) {
    const auto& d = wing->bones[i].data;
    EXPECT_NEAR(d.x, rest[i].x, 1e-9) << i;
    EXPECT_NEAR(d.y, rest[i].y, 1e-9) << i;
    EXPECT_NEAR(d.rotation, rest[i].r * kDeg, 1e-12) << i;
    EXPECT_NEAR(d.scaleX, rest[i].sx, 1e-9) << i;
    EXPECT_NEAR(d.scaleY, rest[i].sy, 1e-9) << i;
  }

  // One state of 36 frames; key poses on frames 1, 6, 11, 17, 22 and 27.
  ASSERT_EQ(wing->states.size(), 1u);
  const auto& state = *wing->states[0];
  EXPECT_EQ(state.totalFrames(), 36u);
  EXPECT_EQ(state.name, "Animation");
  const double upperTurn[] = {9.56, 25.8, 42.06, 21.48, -0.76, -23.09};
  const double lowerX[] = {-20.6, -14.05, -5.45, -15.55, -24.15, -29.75};
  const double lowerY[] = {-22.1, -26.85, -29.75, -25.7, -18.1, -7.65};
  const double membraneSx[] = {0.88, 0.65, 0.33, 0.75, 1.02, 1.16};
  const int keyFrames[] = {1, 6, 11, 17, 22, 27};
  for (int k = 0; k < 6; ++k) {
    const auto& pose = state.frames[static_cast<std::size_t>(keyFrames[k] - 1)];
    EXPECT_NEAR(pose[1].rotation, upperTurn[k] * kDeg, 1e-9) << keyFrames[k];
    EXPECT_NEAR(pose[1].x, 0, 1e-9);
    EXPECT_NEAR(pose[0].x, lowerX[k], 1e-9) << keyFrames[k];
    EXPECT_NEAR(pose[0].y, lowerY[k], 1e-9) << keyFrames[k];
    EXPECT_NEAR(pose[5].scaleX, membraneSx[k], 1e-9) << keyFrames[k];
  }
  // Frame 11, the top of the stroke: the lower wing at its highest.
  double highest = 0;
  for (const auto& pose : state.frames) highest = std::min(highest, pose[0].y);
  EXPECT_NEAR(highest, -29.75, 1e-9);
  // The last key holds on the state's last frame; the wrap to frame 1 closes the loop.
  EXPECT_NEAR(state.frames[35][1].rotation, 0, 1e-12);
  EXPECT_NEAR(state.frames[35][0].x, -24.15, 1e-9);
}
