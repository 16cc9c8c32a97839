// The in-game HUD: hearts, the stars bar with the exit's lock, the time bar and their tweens.
#include "MenuFixture.h"
#include "runtime/gpu/GpuTexture.h"
#include "script/assets/GpuAssetLoader.h"
#include "tavik/platform/textures/TK_BmdAssets.h"
#include "tavik/platform/textures/TK_GpuAssets.h"
#include "script/gameplay/GameGUI.h"
#include "script/menu/components/BitmapText.h"
#include "script/menu/gui/HealthBar.h"
#include "script/menu/gui/PauseButton.h"
#include "script/menu/gui/StarsBar.h"
#include "script/menu/gui/TimeBar.h"
#include "script/menu/components/buttons/LevelButton.h"
#include "script/menu/screens/MainScreen.h"
#include "script/menu/screens/LevelsScreen.h"

namespace menus {
namespace {

using script::HealthBar;

class Gui : public MenuRun {
 protected:
  void SetUp() override {
    MenuRun::SetUp();
    start();
  }
  script::GameGUI* gui() const { return game()->gui; }
  // Returns the frames as int so that they compare directly with the FULL, HALF and EMPTY
  // constants, in the order of the bar's list of hearts.
  std::vector<int> heartFrames() const {
    std::vector<int> f;
    for (tavik::TK_ClipView* heart : gui()->healthBar->hearts) f.push_back(static_cast<int>(heart->currentFrame()));
    return f;
  }
};

TEST_F(Gui, HeartsShowFullHalfAndEmptyAndOnlyAChangedHeartPulses) {
  struct Case {
    double health;
    std::vector<int> frames;
  };
  const int F = HealthBar::FULL, H = HealthBar::HALF, E = HealthBar::EMPTY;
  gui()->healthBar->reset(3);
  // Each heart covers one point of health. A remainder of a half shows as a half heart, while the
  // quarter left over in 1.25 shows as empty. The last two cases go down to nothing and back to
  // full, so hearts are also seen to refill.
  for (const Case& c : {Case{2.5, {F, F, H}}, Case{2, {F, F, E}}, Case{0.5, {H, E, E}}, Case{1.25, {F, E, E}},
                        Case{0, {E, E, E}}, Case{3, {F, F, F}}}) {
    gui()->healthBar->update(c.health, 3);
    EXPECT_EQ(heartFrames(), c.frames) << c.health;
    // A pulse lasts 16 frames, 8 up and 8 down. Waiting it out keeps one case from running into
    // the next and leaves the hearts at rest for the pulse check below.
    frames(16);
  }
  // Going from 3 to 2.5 changes the third heart alone, so it is the one expected to pulse.
  gui()->healthBar->update(2.5, 3);
  frames(8);
  EXPECT_NEAR(gui()->healthBar->hearts[2]->scale(), HealthBar::TWEEN_SCALE, 1e-9) << "the changed heart pulses";
  EXPECT_NEAR(gui()->healthBar->hearts[0]->scale(), 1, 1e-9) << "the others do not";
  frames(8);
  EXPECT_NEAR(gui()->healthBar->hearts[2]->scale(), 1, 1e-9);
  gui()->healthBar->update(2.5, 3);
  frames(4);
  EXPECT_NEAR(gui()->healthBar->hearts[2]->scale(), 1, 1e-9) << "no change, no pulse";
  // The total is rounded up to whole hearts, so 4.5 needs five, and a reset shows them all full.
  gui()->healthBar->reset(4.5);
  EXPECT_EQ(heartFrames(), (std::vector<int>{F, F, F, F, F})) << "a larger total adds hearts";
}

TEST_F(Gui, TheStarsBarPlacesTheLockAtTheExitsNeedAndOpensItThere) {
  script::StarsBar* bar = gui()->starsBar;
  bar->reset(20);
  EXPECT_EQ(bar->textField->text(), "0/20");
  EXPECT_EQ(bar->lock->currentFrame(), 1u);
  EXPECT_NEAR(bar->bar->scaleX(), 0, 1e-9);
  bar->update(0, 20, 15);
  frames(8);
  EXPECT_NEAR(bar->starIcon->scale(), 1, 1e-9) << "the first update with no star makes no pulse";
  // The lock stands at the needed share of the fill's length: 15 of 20 stars gives 158 * 0.75 =
  // 118.5.
  EXPECT_NEAR(bar->lock->x(), 158.0 * 15 / 20, 1e-9);
  // All fifteen updates fall between two frames. The text and the lock follow at once, while the
  // fill and the icon's pulse are tweens that need the frames stepped below.
  for (std::uint32_t collected = 1; collected <= 15; ++collected) bar->update(collected, 20, 15);
  EXPECT_EQ(bar->textField->text(), "15/20");
  EXPECT_EQ(bar->lock->currentFrame(), 2u) << "open with the 15th star";
  frames(8);
  EXPECT_NEAR(bar->bar->scaleX(), 0.75, 1e-9);
  EXPECT_NEAR(bar->starIcon->scale(), script::StarsBar::TWEEN_SCALE, 1e-9) << "each later star pulses the icon";
  bar->update(16, 20, 15);
  EXPECT_EQ(bar->lock->currentFrame(), 2u) << "and stays open";
  bar->reset(3);
  EXPECT_EQ(bar->lock->currentFrame(), 1u);
  EXPECT_NEAR(bar->lock->x(), 158.0 * 15 / 20, 1e-9) << "the lock keeps its place until the next update";
  bar->update(0, 3, 0);
  EXPECT_EQ(bar->lock->currentFrame(), 2u) << "an exit that needs no star is open at once";
  // Counting the total as 1 avoids dividing by zero and gives the lock and the fill a share of 0.
  bar->update(0, 0, 0);
  EXPECT_NEAR(bar->lock->x(), 0, 1e-9) << "a total of 0 counts as 1";
  frames(8);
  EXPECT_NEAR(bar->bar->scaleX(), 0, 1e-9);
}

TEST_F(Gui, TheTimeBarShowsTheTimeLeftAndItsShareOfTheLimit) {
  script::TimeBar* bar = gui()->timeBar;
  bar->reset(95);
  EXPECT_EQ(bar->textField->text(), "1:35");
  EXPECT_NEAR(bar->bar->scaleX(), 1, 1e-9);
  bar->update(35, 95);
  EXPECT_EQ(bar->textField->text(), "1:00");
  frames(2);
  // Halfway through the four frames the fill is still on its way down from 1 to 60 / 95, about
  // 0.63; the label above has already changed.
  EXPECT_GT(bar->bar->scaleX(), 60.0 / 95);
  frames(2);
  EXPECT_NEAR(bar->bar->scaleX(), 60.0 / 95, 1e-9);
  bar->update(100, 95);
  EXPECT_EQ(bar->textField->text(), "0:00") << "past the limit the time left stays at 0";
  frames(4);
  EXPECT_NEAR(bar->bar->scaleX(), 0, 1e-9);
  bar->update(0, 0);
  EXPECT_EQ(bar->textField->text(), "0:00");
  frames(4);
  EXPECT_NEAR(bar->bar->scaleX(), 0, 1e-9) << "a limit of 0 counts as 1";
}

TEST_F(Gui, TheBarsReadTheGamesCounters) {
  game()->starsTotal = 4;
  game()->healthTotal = 3;
  game()->timeTotal = 65;
  // Reads the totals from the game. Counters changed afterwards reach the bars through the three
  // update calls below, one for each bar.
  gui()->resetBars();
  EXPECT_EQ(gui()->starsBar->textField->text(), "0/4");
  EXPECT_EQ(gui()->timeBar->textField->text(), "1:05");
  game()->starsCollected = 2;
  game()->starsForExit = 2;
  game()->timeElapsed = 6;
  game()->healthAmount = 1.5;
  gui()->updateStars();
  gui()->updateTime();
  gui()->updateHealth();
  EXPECT_EQ(gui()->starsBar->textField->text(), "2/4");
  EXPECT_EQ(gui()->starsBar->lock->currentFrame(), 2u);
  EXPECT_EQ(gui()->timeBar->textField->text(), "0:59");
  // Health 1.5 of 3 fills one heart, halves the second and empties the third.
  EXPECT_EQ(heartFrames(), (std::vector<int>{HealthBar::FULL, HealthBar::HALF, HealthBar::EMPTY}));
}

// Every part of the HUD is drawn inside the screen, the exit's lock too, locked and open, at both
// ends of the stars bar (the game screen, and so the HUD, stands at the stage's origin).
TEST_F(Gui, TheHudIsDrawnInsideTheScreen) {
  script::StarsBar* bar = gui()->starsBar;
  const runtime::DisplayObject* hud = gui()->bmdView.get();
  auto inside = [&](const tavik::TK_View* view, const std::string& what) {
    const runtime::Rectangle r = view->bmdView->getBounds(hud);
    // Without this check a part with nothing drawn would have an empty rectangle and could pass
    // the four edge checks unnoticed.
    EXPECT_GT(r.width, 0) << what;
    EXPECT_GE(r.x, 0) << what;
    EXPECT_GE(r.y, 0) << what;
    EXPECT_LE(r.x + r.width, stage->stageWidth()) << what;
    EXPECT_LE(r.y + r.height, stage->stageHeight()) << what;
  };
  inside(gui()->btnPause, "pause button");
  inside(gui()->healthBar, "hearts");
  inside(gui()->timeBar, "time bar");
  inside(bar, "stars bar");
  // A need of 0 puts the lock at the left end and always open; a need of 5 puts it at the right
  // end, locked with 0 stars and open with 5.
  for (std::uint32_t forExit : {0u, 5u})
    for (std::uint32_t collected : {0u, 5u}) {
      bar->reset(5);
      bar->update(collected, 5, forExit);
      inside(bar->lock, "lock at " + std::to_string(forExit) + "/5, frame " + std::to_string(bar->lock->currentFrame()));
    }
}

// The lock's padlock stays on the bar's track wherever the exit's need puts its mark, every star
// needed (the mark at the fill's very end) included.
TEST_F(Gui, TheLocksPadlockStaysOnTheBarAtEveryNeed) {
  script::StarsBar* bar = gui()->starsBar;
  const runtime::DisplayObject* in = bar->barContainer->bmdView.get();
  // Child 0 of the container is taken as the track, so this relies on the order in which the bar
  // adds its parts. Track and lock are measured in the same space, which lets their edges be
  // compared directly.
  const runtime::Rectangle track = bar->barContainer->getViewAt(0)->bmdView->getBounds(in);
  for (std::uint32_t forExit : {1u, 3u, 5u}) {
    bar->reset(5);
    bar->update(0, 5, forExit);
    const runtime::Rectangle lock = bar->lock->bmdView->getBounds(in);
    EXPECT_GE(lock.x, track.x) << forExit << "/5";
    EXPECT_LE(lock.x + lock.width, track.x + track.width) << forExit << "/5";
  }
}

// From the level's start the lock marks what the exit needs, and is open when it needs nothing:
// it does not wait for the first star.
TEST_F(Gui, AtTheLevelStartTheLockMarksTheExitsNeed) {
  struct Case {
    const char* need;
    double x;
    std::uint32_t frame;
  };
  const std::string level = fixtureLevel("flow_exit.xml");  // two stars; the exit asks for both
  const std::string needed = "<variable name=\"stars\" type=\"number\" value=\"2\"/>";
  // The replacement below depends on this exact text being in the level file; if its wording
  // changes, the test stops here with a clear failure.
  ASSERT_NE(level.find(needed), std::string::npos);
  bool first = true;
  // With two stars in the level, a need of 2 puts the lock at the full width, 1 at half of it, and
  // 0 at the start with the lock already open.
  for (const Case& c : {Case{"2", script::StarsBar::BAR_WIDTH, 1}, Case{"1", script::StarsBar::BAR_WIDTH / 2, 1},
                        Case{"0", 0, 2}}) {
    SCOPED_TRACE(std::string("the exit needs ") + c.need);
    // A fresh copy for each case, because the text searched for is gone once it has been replaced.
    std::string document = level;
    document.replace(document.find(needed), needed.size(),
                     "<variable name=\"stars\" type=\"number\" value=\"" + std::string(c.need) + "\"/>");
    options.levelDocuments[1] = document;
    // SetUp has already started the program for the first case; later ones restart it to leave the
    // game screen and begin again from the main screen.
    if (!first) restartProgram();
    first = false;
    ASSERT_GT(framesUntil([&] { return settled(); }), 0);
    // The level is reached as a player would reach it, through the main and levels screens,
    // waiting for each to settle before the next click.
    ASSERT_TRUE(click(sm()->mainScreen->btnStartGame));
    ASSERT_GT(framesUntil([&] { return screen() == "Levels" && settled(); }), 0);
    ASSERT_TRUE(click(sm()->levelsScreen->levelButton(1)));
    ASSERT_GT(framesUntil([&] { return screen() == "Game" && settled(); }), 0);
    ASSERT_EQ(game()->starsCollected, 0u);
    EXPECT_NEAR(gui()->starsBar->lock->x(), c.x, 1e-9);
    EXPECT_EQ(gui()->starsBar->lock->currentFrame(), c.frame);
    EXPECT_NEAR(gui()->starsBar->starIcon->scale(), 1, 1e-9) << "no star, no pulse";
  }
}

// The GPU path's pictures take the sizes and registration points of the bitmap path's: no atlas
// margin where the bitmap path draws none, so the HUD's digits and hearts, which follow each
// other by their widths, and the fill textures stand where they stand on the bitmap path.
TEST_F(Gui, TheGpuPathsPicturesHaveTheBitmapPathsSizes) {
  script::GpuAssetLoader::load();
  for (const char* name : {"Digit_2_0", "Digit_2_Slash", "Digit_4_7", "GuiStar", "StarsBarMiddle", "TimeBarFront",
                           "PauseButtonTop", "GroundTexture", "BlackTexture", "BcgSky"}) {
    SCOPED_TRACE(name);
    std::shared_ptr<runtime::GpuTexture> texture = tavik::TK_GpuAssets::getTextureByName(name);
    std::shared_ptr<tavik::TK_BmdTexture> frame = tavik::TK_BmdAssets::getTextureByName(name);
    ASSERT_TRUE(texture && frame);
    EXPECT_EQ(texture->width(), frame->rect.width);
    EXPECT_EQ(texture->height(), frame->rect.height);
    // Asserted, not just expected, because the pivot is read on the next lines.
    ASSERT_TRUE(texture->hasPivot());
    // The two paths store the registration point with opposite signs: the bitmap frame keeps where
    // its picture starts relative to the point, the texture where the point lies inside the
    // picture. A frame starting at x -10 therefore matches a pivot of 10.
    EXPECT_EQ(texture->pivot().x, -frame->rect.x);
    EXPECT_EQ(texture->pivot().y, -frame->rect.y);
  }
}

}  // namespace
}  // namespace menus
