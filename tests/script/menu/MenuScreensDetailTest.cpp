// The levels screen's pages and progress, the main screen's figure and the game-over figure.
#include "MenuFixture.h"
#include "script/menu/components/LevelsTable.h"
#include "script/menu/components/buttons/ArrowButton.h"
#include "script/menu/components/buttons/ButtonEvent.h"
#include "script/menu/components/buttons/LevelButton.h"
#include "script/menu/screens/LevelsScreen.h"
#include "script/menu/screens/MainScreen.h"
#include "script/menu/sunny/HappyHero.h"
#include "script/menu/sunny/SadHero.h"
#include "script/menu/windows/GameOverWindow.h"
#include "tavik/platform/textures/TK_BmdAssets.h"

namespace menus {
namespace {

// Drives the menus through the MenuRun fixture and checks the state of the buttons, pages and
// figures by their fields, with pixels compared only for the window board. SetUp leaves each test
// on the settled main screen, and toLevels clicks on from there to the levels screen. The tests
// share no progress with each other in code: the one that needs a record writes it through the
// manager's gameScore before it goes to the levels. Frames are stepped by hand, so the checks on
// animation count exact frames or calls.
class Screens : public MenuRun {
 protected:
  void SetUp() override {
    MenuRun::SetUp();
    start();
    ASSERT_GT(framesUntil([&] { return settled(); }), 0);
  }
  void toLevels() {
    // A failed ASSERT leaves only this helper, not the test that called it, so the test goes on
    // with the failure recorded. The helper must also keep its void return type, which ASSERT
    // macros require.
    ASSERT_TRUE(click(sm()->mainScreen->btnStartGame));
    ASSERT_GT(framesUntil([&] { return screen() == "Levels" && settled(); }), 0);
  }
  script::LevelsScreen* levels() const { return sm()->levelsScreen; }
};

TEST_F(Screens, TheLevelsScreenShowsTheProgressRecordAtEveryVisit) {
  auto& score = *manager()->gameScore;
  // The first argument comes back as the number of stars and the last one is the level. The third
  // decides the treasure mark: 1300 and 1000 give it and 999 does not, so levels 2 and 3 sit on
  // both sides of that limit.
  score.saveScore(3, 40, 1300, 1);
  score.saveScore(1, 40, 999, 2);
  score.saveScore(0, 40, 1000, 3);
  toLevels();
  struct Case {
    std::uint32_t level;
    bool open;
    int stars;
    bool bays;
  };
  // Levels 1 to 3 have a record, which opens level 4 as the next one, while 5 stays shut. Level 3
  // shows that a level finished with no stars still opens the one after it. Level 30 is the last
  // button of the second page.
  for (const Case& c : {Case{1, true, 3, true}, Case{2, true, 1, false}, Case{3, true, 0, true},
                        Case{4, true, 0, false}, Case{5, false, 0, false}, Case{30, false, 0, false}}) {
    const script::LevelButton* b = levels()->levelButton(c.level);
    EXPECT_EQ(b->enabled(), c.open) << c.level;
    EXPECT_EQ(b->lockIcon->visible(), !c.open) << c.level;
    // The three flags add up as 0 or 1 each, so this checks how many stars show, not which.
    EXPECT_EQ(b->starL->visible() + b->starC->visible() + b->starR->visible(), c.stars) << c.level;
    EXPECT_EQ(b->bays->visible(), c.bays) << c.level;
  }
  // Level n is button ((n - 1) mod 15) + 1 of page (n - 1) / 15.
  EXPECT_EQ(levels()->tables[0]->getButtonAt(15), levels()->levelButton(15));
  // Level 16 gives (15 mod 15) + 1 = button 1 of page 15 / 15 = 1. Pages count from 0 and buttons
  // from 1.
  EXPECT_EQ(levels()->tables[1]->getButtonAt(1), levels()->levelButton(16));
  EXPECT_EQ(levels()->tables[1]->length(), 15u);
}

// A level button's treasure mark stays on the button's card, so that on the top row it does not
// reach into the board's frame.
TEST_F(Screens, TheTreasureMarkStaysOnTheLevelButtonsCard) {
  // The level buttons exist before the first visit, so this test needs no toLevels.
  const script::LevelButton* b = levels()->levelButton(1);
  // Both bounds are taken in the button's own space, so its place on the page does not enter the
  // comparison.
  const runtime::DisplayObject* in = b->bmdView.get();
  const runtime::Rectangle card = b->background->bmdView->getBounds(in);
  const runtime::Rectangle mark = b->bays->bmdView->getBounds(in);
  // An empty rectangle could lie inside the card by chance, so the mark must have a width first.
  ASSERT_GT(mark.width, 0);
  EXPECT_GE(mark.y, card.y);
  EXPECT_GE(mark.x, card.x);
  EXPECT_LE(mark.x + mark.width, card.x + card.width);
}

// The board of the level-complete and game-over windows is a plain board: the game-over window's
// figure stands on it with no dotted line running behind it.
TEST_F(Screens, TheWindowBoardCarriesNoSeparatorsBehindTheSadFigure) {
  std::shared_ptr<tavik::TK_BmdTexture> board = tavik::TK_BmdAssets::getTextureByName("BcgWindow");
  ASSERT_TRUE(board && board->bitmapData);
  // The rows where the separators ran (board y -20 and 40), against the row just above each.
  for (int y : {-20, 40}) {
    // The board's rect gives the offset of its bitmap, so subtracting it turns a board coordinate
    // into a bitmap row. With rect.y at -120, for example, board y -20 would be row 100, compared
    // with row 94.
    const int row = y - static_cast<int>(board->rect.y), above = row - 6;
    int differ = 0;
    for (int x = -150; x <= 150; ++x) {
      const int col = x - static_cast<int>(board->rect.x);
      const std::uint32_t a = board->bitmapData->getPixel32(col, row), b = board->bitmapData->getPixel32(col, above);
      // Shifts 0, 8 and 16 compare blue, green and red and leave the alpha out. A difference of 6
      // still passes and 7 counts.
      for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 6) {
          // The break makes a column count once, however many of its channels differ.
          ++differ;
          break;
        }
    }
    EXPECT_EQ(differ, 0) << "board row " << y;
  }
}

TEST_F(Screens, TheArrowsTurnThePagesAndTheShownPageIsKeptBetweenVisits) {
  toLevels();
  int leftNotices = 0;
  // The closure holds leftNotices by reference, so the arrow must not be triggered after this
  // test's scope has ended.
  levels()->btnLeft->addEventListener(script::ButtonEvent::TRIGGERED,
                                      runtime::EventListener::closure([&](runtime::Event&) { ++leftNotices; }));
  ASSERT_TRUE(click(levels()->btnLeft));
  frames(10);
  EXPECT_EQ(leftNotices, 1) << "the disabled arrow pushes and triggers";
  EXPECT_EQ(levels()->currentIndex, 0u) << "but turns no page";
  EXPECT_EQ(levels()->tables[0]->parent(), levels());

  ASSERT_TRUE(click(levels()->btnRight));
  frames(10);
  EXPECT_EQ(levels()->currentIndex, 1u);
  EXPECT_EQ(levels()->tables[0]->parent(), nullptr);
  EXPECT_EQ(levels()->tables[1]->parent(), levels());
  EXPECT_TRUE(levels()->btnLeft->enabled());
  EXPECT_FALSE(levels()->btnRight->enabled());
  frames(1);
  // The buttons start one after another, so a page that has just turned has full-sized, growing
  // and still invisible buttons at once. Code that needs the whole page must wait for the tweens
  // to end.
  EXPECT_GT(levels()->levelButton(16)->scale(), 0) << "the first button pops in first";
  EXPECT_EQ(levels()->levelButton(30)->scale(), 0) << "the last one waits its turn";
  frames(35);
  EXPECT_NEAR(levels()->levelButton(30)->scale(), 1, 1e-9);

  ASSERT_TRUE(click(levels()->btnBack));
  ASSERT_GT(framesUntil([&] { return screen() == "Main" && settled(); }), 0);
  toLevels();
  EXPECT_EQ(levels()->currentIndex, 1u);
  EXPECT_EQ(levels()->tables[1]->parent(), levels());
}

TEST_F(Screens, TheMainFigureBlinksOnThe100thActiveFrameAndTheRaysTurn) {
  script::MainScreen* s = sm()->mainScreen;
  // The flag is static and outlives the test, so it is put back at the end. Only EXPECT checks
  // stand in between, so a failed one still reaches the reset.
  tavik::TK_Math::pseudoRandom = true;
  const int sinceShown = s->blinkTimer;
  // The timer has already run while the screen settled. If it stood at 12, 100 - 12 - 1 = 87
  // frames bring it to 99, one short of the blink.
  frames(script::MainScreen::MIN_BLINK_TIMEOUT - sinceShown - 1);
  EXPECT_EQ(s->hero->leftEyelid->currentFrame(), 1u);
  double rays = s->hero->rays->rotation();
  frames(1);
  EXPECT_EQ(s->blinkTimer, 0) << "the blink comes on the 100th frame";
  EXPECT_EQ(s->blinkTimeout, 175) << "the next after 175 frames in the deterministic mode";
  EXPECT_NEAR(s->hero->rays->rotation(), rays + 0.25, 1e-9);
  const std::uint32_t shut = s->hero->leftEyelid->totalFrames();
  frames(static_cast<int>(shut));
  EXPECT_EQ(s->hero->leftEyelid->currentFrame(), shut);
  EXPECT_EQ(s->hero->rightEyelid->currentFrame(), shut) << "both eyes together";
  // The lids stay shut for the pause and then take as many frames to open as they took to close.
  frames(static_cast<int>(shut) + script::HappyHero::EYELIDS_PAUSE);
  EXPECT_EQ(s->hero->leftEyelid->currentFrame(), 1u);
  tavik::TK_Math::pseudoRandom = false;
}

TEST_F(Screens, TheSadFiguresEyeLightsPulseEveryTenFrames) {
  sm()->showWindowByName("gameOver");
  script::SadHero* sad = sm()->gameOverWindow->sunny;
  double start = sad->eyeLeft->scale();
  ASSERT_NEAR(start, 1, 1e-9);
  for (int call = 1; call <= 10; ++call) {
    // The animation is stepped by direct calls, so the pulse is counted in calls: the peak is at
    // the 5th and the starting size is back at the 10th.
    sad->animation();
    if (call == 5) {
      EXPECT_NEAR(sad->eyeLeft->scale(), script::SadHero::EYES_TWEEN_SCALE, 1e-9);
      EXPECT_NEAR(sad->eyeRight->scale(), script::SadHero::EYES_TWEEN_SCALE, 1e-9);
    }
  }
  EXPECT_NEAR(sad->eyeLeft->scale(), 1, 1e-9);
  EXPECT_NEAR(sad->mounth->y(), 33, 0.26) << "the mouth quivers a quarter pixel";
}

}  // namespace
}  // namespace menus
