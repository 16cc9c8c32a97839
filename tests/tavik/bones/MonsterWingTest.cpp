#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/AssetPaths.h"
#include "runtime/VectorClip.h"
#include "runtime/gpu/GpuStage.h"
#include "tavik/platform/animation/TK_AnimationFactory.h"
#include "tavik/platform/display/TK_ClipController.h"
#include "tavik/platform/display/objects/TK_GpuContainer.h"
#include "tavik/platform/display/objects/TK_GpuSprite.h"
#include "tavik/platform/display/views/TK_SpriteView.h"
#include "tavik/platform/display/views/TK_TavikClip.h"
#include "tavik/platform/textures/TK_BmdAssets.h"
#include "tavik/platform/textures/TK_DynamicAtlas.h"
#include "tavik/platform/textures/TK_GpuAssets.h"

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

// On the GPU path the wing is a bone clip of GPU sprites taking their textures from a runtime
// atlas of the four wing parts, stepped by a controller up the GPU layer.
TEST(MonsterWing, FlapsOnTheGpuPathFromAnAtlasOfItsParts) {
  const std::string path = RQ_SOURCE_DIR "/assets/animations/monsterWing.xml";
  std::string text = readDocument(path);
  TK_AnimationFactory::parseFromXML("monsterWing", std::string_view(text), 1, path);
  runtime::AssetPaths::setRootForTests(RQ_SOURCE_DIR "/assets");
  runtime::VectorClip::installClassResolver();
  tavik::TK_DynamicAtlas atlas("batWing", "sd");
  for (const char* part : {"BatWingLower", "BatWingUpper", "BatWingFinger", "BatWingMembrane"})
    atlas.loadFromClass(tavik::TK_BmdAssets::getDefinition(part));
  atlas.startRendering(true);
  tavik::TK_GpuAssets::createDynamicAtlas(atlas);
  runtime::AssetPaths::setRootForTests({});

  tavik::TK_View::gpuMode = true;
  auto stage = std::make_shared<runtime::GpuStage>();
  tavik::TK_ViewContainer* root = tavik::TK_ViewContainer::create();
  stage->addChild(root->gpuContainer);
  auto* controller = new tavik::TK_ClipController(root);
  tavik::TK_TavikClip* wing = root->createTavikClip("monsterWing", true, 100, 100);
  ASSERT_EQ(wing->numChildren(), 6u);
  auto* lower = dynamic_cast<tavik::TK_SpriteView*>(wing->children().back());  // the first bone is on top
  ASSERT_TRUE(lower && lower->gpuSprite);
  EXPECT_EQ(lower->gpuSprite->texture(), tavik::TK_GpuAssets::getTextureByName("BatWingLower"));
  EXPECT_NEAR(lower->y(), -22.1, 1e-9);
  for (int tick = 0; tick < 11; ++tick) controller->update();
  EXPECT_NEAR(lower->y(), -29.75, 1e-9);  // frame 11, the top of the stroke
  EXPECT_NEAR(lower->gpuView->y(), -29.75, 1e-9);

  controller->dispose();
  delete controller;
  wing->removeFromParent(true);
  root->dispose();
  tavik::TK_View::gpuMode = false;
}
