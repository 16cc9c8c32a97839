// The tutorial picture's slide and the left-key hint, in rooms of the test world (no hero: the
// hint reads the published hero depth, which the tests set).
#include "script/objects/ObjectsFixture.h"
#include "script/objects/special/LeftKeyTutorial.h"
#include "script/objects/special/Tutorial.h"
#include "tavik/platform/tweener/TK_Easing.h"
#include "tavik/platform/tweener/TK_Tween.h"

namespace objects_test {
namespace {

using script::LeftKeyTutorial;
using script::Tutorial;

class TutorialTest : public ObjectsTest {
 protected:
  // Rooms are 700 px apart, so moving the camera by that much swaps the room on screen. The tick
  // lets the objects take notice of the move.
  void showRoom(int room) {
    game->core()->camera->moveTo(room * 700.0, 0);
    ticks(1);
  }
};

TEST_F(TutorialTest, ThePictureSlidesUpFrom250PixelsBelowAfterFifteenTicks) {
  open({{"Tutorial", 300, 200}});
  auto* t = find<Tutorial>();
  ASSERT_NE(t, nullptr);
  EXPECT_TRUE(t->enableTweener);
  EXPECT_TRUE(t->staticBounds);
  EXPECT_EQ(t->getEditorPreview()->shortName, "Tutorial_1");
  ASSERT_NE(t->tutorial, nullptr);
  EXPECT_TRUE(t->added) << "on screen from the first tick";
  // Its own slide from the tick it came on screen: 15 ticks of waiting, 35 of slowBackOut.
  const double atStart = t->tutorial->y();
  EXPECT_DOUBLE_EQ(atStart, Tutorial::SLIDE_Y);
  ticks(14);
  EXPECT_DOUBLE_EQ(t->tutorial->y(), 250);
  // Now 24 ticks have passed since the picture came on screen, 15 of them waiting, which leaves 9
  // for the slide.
  ticks(10);  // the ninth step of the slide
  EXPECT_NEAR(t->tutorial->y(), tavik::TK_Easing::slowBackOut(9, 250, -250, 35), 1);
  // Brings the total to 51 ticks, just past the 15 + 35 = 50 that the wait and the slide take.
  ticks(27);
  EXPECT_DOUBLE_EQ(t->tutorial->y(), 0);
}

TEST_F(TutorialTest, ASlideCutShortGoesOnWhenItReturnsAndARestartSlidesAgain) {
  open({{"Tutorial", 300, 200}}, {}, 2);
  auto* t = find<Tutorial>();
  // Long enough to end the wait and too short to end the slide, as the two bounds below make sure.
  ticks(20);
  const double left = t->tutorial->y();
  ASSERT_GT(left, 0);
  ASSERT_LT(left, 250);
  showRoom(1);
  ASSERT_FALSE(t->onTheStage());
  // Longer than the whole slide, so a tween still running off screen would have reached 0.
  ticks(60);
  EXPECT_DOUBLE_EQ(t->tutorial->y(), left) << "its tweens wait off screen";
  showRoom(0);
  ASSERT_TRUE(t->onTheStage());
  EXPECT_GT(t->tutorial->y(), 0) << "no second jump down, the same slide goes on";
  EXPECT_LT(t->tutorial->y(), left + 1);
  ticks(60);
  EXPECT_DOUBLE_EQ(t->tutorial->y(), 0);
  showRoom(1);
  showRoom(0);
  ticks(5);
  EXPECT_DOUBLE_EQ(t->tutorial->y(), 0) << "later appearances show it in place";

  game->restartLevel();
  game->startGame();
  // The restart makes a new object, so it has to be looked up again.
  auto* again = find<Tutorial>();
  ASSERT_NE(again, nullptr);
  EXPECT_DOUBLE_EQ(again->tutorial->y(), 250) << "a new life slides again";
}

// The steps run in order on one hint and build on each other. It shows from 811 to 815, and 816
// retires it, so the depths 813 and 812 that showed it before no longer do.
TEST_F(TutorialTest, TheLeftKeyShowsAtItsDepthOnlyAndRetiresForGoodBelowIt) {
  open({{"LeftKeyTutorial", 300, 200}});
  auto* hint = find<LeftKeyTutorial>();
  ASSERT_NE(hint, nullptr);
  EXPECT_TRUE(hint->enableUpdate);
  EXPECT_EQ(hint->getEditorPreview()->shortName, "LeftKeySprite");
  struct Step {
    std::int32_t posY;
    bool visible, complete;
  };
  const Step steps[] = {{0, false, false},    {810, false, false}, {811, true, false}, {815, true, false},
                        {812, true, false},   {816, false, true},  {813, false, true}, {812, false, true}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.posY);
    script::Hero::posY = s.posY;
    ticks(1);
    EXPECT_EQ(hint->key->visible(), s.visible);
    EXPECT_EQ(hint->complete, s.complete);
  }
}

TEST_F(TutorialTest, TheHintPulsesOnlyInItsUpdatesAndRetiresAtItsNextUpdateOnScreen) {
  open({{"LeftKeyTutorial", 300, 200}}, {}, 2);
  auto* hint = find<LeftKeyTutorial>();
  script::Hero::posY = 812;
  ticks(10);
  EXPECT_NEAR(hint->key->scaleX(), 0.85, 1e-9) << "the pulse's 10 ticks out";
  ticks(10);
  EXPECT_NEAR(hint->key->scaleX(), 1, 1e-9) << "and 10 back";
  // Stops in the middle of a pulse, so that a scale still changing off screen would be noticed.
  ticks(5);
  showRoom(1);
  const double pulse = hint->key->scaleX();
  // Deep enough to retire the hint, which must not happen before its next update on screen.
  script::Hero::posY = 900;
  ticks(30);
  EXPECT_FALSE(hint->complete) << "not updated off screen";
  EXPECT_DOUBLE_EQ(hint->key->scaleX(), pulse);
  showRoom(0);
  ticks(1);
  EXPECT_TRUE(hint->complete);
  EXPECT_FALSE(hint->key->visible());
}

TEST_F(TutorialTest, TheHintsEndTheirPictureAndPulseWithTheirLife) {
  open({{"LeftKeyTutorial", 300, 200}, {"Tutorial", 300, 100}});
  auto* hint = find<LeftKeyTutorial>();
  // This copy keeps the tween alive after the hint drops its own. The key is copied as well,
  // because the hint's pointer is null after the clear.
  std::shared_ptr<tavik::TK_Tween> pulse = hint->tween;
  TK_SpriteView* key = hint->key;
  script::Hero::posY = 812;
  // Leaves the pulse partway, where one more step would change the scale.
  ticks(3);
  game->clear();
  EXPECT_TRUE(key->disposed);
  EXPECT_EQ(hint->tween, nullptr);
  EXPECT_EQ(hint->key, nullptr);
  EXPECT_FALSE(hint->complete);
  const double scale = key->scaleX();
  pulse->nextFrame();  // a pulse kept past the life steps nothing
  EXPECT_DOUBLE_EQ(key->scaleX(), scale);
}

}  // namespace
}  // namespace objects_test
