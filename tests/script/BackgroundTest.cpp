/*
 * Checks two parallax backgrounds: how they are built, how they move and what they give back when
 * disposed. Each has a container with a sky, four clouds and two tree rows, which are containers
 * themselves. update places the rows from the camera, moveClouds shifts the clouds, and moveTrees
 * and menuAnimation scroll the rows without a camera. The movement tests pick positions just
 * before a wrap, so that one step shows both the limit and the distance jumped.
 */
#include <cmath>
#include <string>
#include <vector>

#include "script/GameWorldFixture.h"
#include "script/gameplay/GameBackground.h"
#include "script/gameplay/GameBackground_2.h"
#include "tavik/platform/display/TK_DynamicBackground.h"
#include "tavik/platform/display/views/TK_SpriteView.h"
#include "tavik/platform/display/views/TK_ViewContainer.h"
#include "tavik/platform/utils/TK_Definitions.h"

namespace game_world {
namespace {

using script::GameBackground;
using script::GameBackground_2;
using script::ParallaxBackground;
using tavik::TK_SpriteView;
using tavik::TK_View;

struct Child {
  // Borrowed from the view's name, so a list of these is for use only while the views live.
  const char* picture;
  double x, y;
};

std::vector<Child> childrenOf(tavik::TK_ViewContainer& c) {
  std::vector<Child> out;
  for (TK_View* v : c.children()) {
    auto* s = dynamic_cast<TK_SpriteView*>(v);
    // A view that is not a sprite gets an empty picture name; this is how the two tree rows appear
    // in the expected lists.
    out.push_back({s ? s->name().c_str() : "", v->x(), v->y()});
  }
  return out;
}

void expectChildren(tavik::TK_ViewContainer& c, const std::vector<Child>& expected) {
  std::vector<Child> got = childrenOf(c);
  // A wrong count leaves this helper before the loop could read past the shorter list. The calling
  // test still goes on.
  ASSERT_EQ(got.size(), expected.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(std::string(got[i].picture), expected[i].picture);
    EXPECT_DOUBLE_EQ(got[i].x, expected[i].x);
    EXPECT_DOUBLE_EQ(got[i].y, expected[i].y);
  }
}

using Backgrounds = GameWorld;

TEST_F(Backgrounds, BuildSkyCloudsAndTwoTreeRowsClippedToTheView) {
  auto first = TK_View::construct<GameBackground>();
  ASSERT_EQ(first->numChildren(), 1u);
  EXPECT_EQ(first->container, first->getViewAt(0));
  EXPECT_EQ(first->screenWidth, 700);
  EXPECT_EQ(first->screenHeight, 525);
  auto& c1 = *first->container;
  ASSERT_EQ(c1.numChildren(), 7u);
  EXPECT_EQ(dynamic_cast<TK_SpriteView*>(c1.getViewAt(0))->name(), "BcgSky");
  EXPECT_DOUBLE_EQ(c1.getViewAt(0)->width(), 700);
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(first->clouds[i], c1.getViewAt(static_cast<std::uint32_t>(i + 1)));
    EXPECT_TRUE(first->clouds[i]->smoothing());
  }
  expectChildren(c1, {{"BcgSky", 0, 0},
                      {"BcgCloud_1", 130, 75},
                      {"BcgCloud_2", 395, 150},
                      {"BcgCloud_3", 575, 75},
                      {"BcgCloud_4", 820, 150},
                      {"", 0, 215},
                      {"", 0, 260}});
  EXPECT_EQ(first->treesBack, c1.getViewAt(5));
  EXPECT_EQ(first->treesFront, c1.getViewAt(6));
  // Later children are drawn over earlier ones, so the front row, at index 6, covers this one at
  // index 5.
  expectChildren(*first->treesBack, {{"BcgTreesBack", 0, 0},
                                     {"BcgTreesBack", 350, 0},
                                     {"BcgTreesBack", 700, 0},
                                     {"BcgTreesBack", 1050, 0},
                                     {"BcgTreesBack", 1400, 0}});
  expectChildren(*first->treesFront, {{"BcgTreesFront", 0, 0}, {"BcgTreesFront", 700, 0}, {"BcgTreesFront", 1400, 0}});
  // The rows hold pictures as far out as x = 1400, so a mask of the screen's size has to cut them
  // off at 700.
  ASSERT_NE(c1.bmdView->mask(), nullptr);
  EXPECT_EQ(c1.bmdView->mask()->getBounds(nullptr), (runtime::Rectangle{0, 0, 700, 525}));

  auto second = TK_View::construct<GameBackground_2>();
  auto& c2 = *second->container;
  expectChildren(c2, {{"BcgSky_2", 0, 0},
                      {"BcgCloud_5", 130, 75},
                      {"BcgCloud_6", 395, 150},
                      {"BcgCloud_7", 575, 75},
                      {"BcgCloud_8", 820, 150},
                      {"", 0, 220},
                      {"", 0, 120}});
  expectChildren(*second->treesBack, {{"BcgTreesBack_2", 0, 0},
                                      {"BcgTreesBack_3", 350, 0},
                                      {"BcgTreesBack_2", 700, 0},
                                      {"BcgTreesBack_3", 1050, 0},
                                      {"BcgTreesBack_2", 1400, 0}});
  expectChildren(*second->treesFront,
                 {{"BcgTreesFront_2", 0, 0}, {"BcgTreesFront_2", 700, 0}, {"BcgTreesFront_2", 1400, 0}});
}

TEST_F(Backgrounds, TreeRowsFollowTheCameraAtTheirParallax) {
  auto bg = TK_View::construct<GameBackground>();
  // The front row moves by 0.6 of the camera and repeats after 700 px, the back row by 0.3 and
  // after 350. Camera 2000 gives 1200, less 700 is 500, so -500; the back gives 600, less 350 is
  // 250, so -250. At 1167 both have just wrapped, with 0.2 and 0.1 left over. A negative camera
  // moves the rows right, as the remainder keeps its sign.
  struct Case {
    int cameraX;
    double front, back;
  } cases[] = {{1000, -600, -300}, {2000, -500, -250}, {0, 0, 0}, {-100, 60, 30}, {1167, -0.2, -0.1}};
  for (const Case& c : cases) {
    bg->update(c.cameraX, 999);
    EXPECT_NEAR(bg->treesFront->x(), c.front, 1e-9) << c.cameraX;
    EXPECT_NEAR(bg->treesBack->x(), c.back, 1e-9) << c.cameraX;
  }
  // The sky and the clouds do not follow the camera.
  EXPECT_DOUBLE_EQ(bg->clouds[0]->x(), 130);
  EXPECT_DOUBLE_EQ(bg->container->getViewAt(0)->x(), 0);
}

TEST_F(Backgrounds, CloudsDriftLeftAndComeBackFromTheRight) {
  // Set up before the background is built, so that the cloud has a known width of 100 for the wrap
  // below.
  pictures->file("BcgCloud_1", 100, 40);
  auto bg = TK_View::construct<GameBackground>();
  TK_SpriteView* cloud = bg->clouds[0];
  ASSERT_DOUBLE_EQ(cloud->width(), 100);
  // A step is 0.1 px, which takes the cloud to -50.05, past minus half its width. It then jumps by
  // the screen plus its own width, 800 px, to 749.95, so the 0.05 px of overshoot is kept. From
  // -49.8 it only reaches -49.9 and stays on the left.
  cloud->setX(-49.95);
  bg->moveClouds();
  EXPECT_NEAR(cloud->x(), 749.95, 1e-9);
  cloud->setX(-49.8);
  bg->moveClouds();
  EXPECT_NEAR(cloud->x(), -49.9, 1e-9);
  EXPECT_NEAR(bg->clouds[1]->x(), 395 - 0.2, 1e-9);  // every cloud moves on each step
}

TEST_F(Backgrounds, MenuTreesWrapAtTheirLengths) {
  auto bg = TK_View::construct<GameBackground_2>();
  // The rows end exactly on their limits of -350 and -700 without wrapping, because a row wraps
  // only once it is past the limit.
  for (int i = 0; i < 1400; ++i) bg->menuAnimation();
  EXPECT_DOUBLE_EQ(bg->treesBack->x(), -350);
  EXPECT_DOUBLE_EQ(bg->treesFront->x(), -700);
  // The back row reaches -350.25 and gets 350 added, the front row -700.5 and gets 700, so the
  // fraction beyond the limit carries over.
  bg->moveTrees(-0.25, -0.5);
  EXPECT_DOUBLE_EQ(bg->treesBack->x(), -0.25);
  EXPECT_DOUBLE_EQ(bg->treesFront->x(), -0.5);
  // Moving right, a row that passes 0 goes back by its length.
  bg->moveTrees(1, 1);
  EXPECT_DOUBLE_EQ(bg->treesBack->x(), -349.25);
  EXPECT_DOUBLE_EQ(bg->treesFront->x(), -699.5);
}

TEST_F(Backgrounds, AreRegisteredAsDynamicBackgroundsAndGiveEveryViewBackOnDispose) {
  for (const char* name : {"GameBackground", "GameBackground_2"}) {
    const runtime::ClassInfo& info = tavik::TK_Definitions::getDefinition(name);
    EXPECT_TRUE(tavik::TK_DynamicBackground::isExtends(info)) << name;
    tavik::ViewPtr<tavik::TK_DynamicBackground> bg = tavik::TK_DynamicBackground::createInstance(info);
    // Both pools are read after the background has taken its views, so the growth below counts
    // just what disposing gives back.
    const std::size_t sprites = TK_SpriteView::poolLength();
    const std::size_t containers = tavik::TK_ViewContainer::poolLength();
    EXPECT_NE(dynamic_cast<script::IGameBackground*>(bg.get()), nullptr);
    bg.reset();
    EXPECT_EQ(TK_SpriteView::poolLength(), sprites + 13) << name;  // sky, 4 clouds, 5 + 3 trees
    // The three are the main container and the two tree rows.
    EXPECT_EQ(tavik::TK_ViewContainer::poolLength(), containers + 3) << name;
  }
}

}  // namespace
}  // namespace game_world
