// The level-complete window: the rating from the three goals, the goal lines (met ones first) and
// the show that reveals them with a star for each goal met.
#include <string>
#include <vector>

#include "MenuFixture.h"
#include "script/menu/components/BitmapText.h"
#include "script/menu/sunny/HappyHero.h"
#include "script/menu/windows/CompleteWindow.h"
#include "tavik/platform/layouts/TK_ViewLayoutH.h"
#include "tavik/platform/layouts/TK_ViewLayoutV.h"

namespace menus {
namespace {

// The cases fill this by position, so the order of the fields is part of every table below: {4, 5,
// 2, 3, 10, 60} reads as 4 of 5 stars, 2 of 3 hearts and 10 of 60 seconds used.
struct Counters {
  std::uint32_t starsCollected, starsTotal;
  double healthAmount;
  std::int32_t healthTotal;
  std::uint32_t timeElapsed, timeTotal;
};

class CompleteWindow : public MenuRun {
 protected:
  void SetUp() override {
    MenuRun::SetUp();
    start();
    ASSERT_GT(framesUntil([&] { return settled(); }), 0);
  }
  script::CompleteWindow* w() const { return sm()->completeWindow; }
  // Writes straight into the running game, where the window reads its numbers. Nothing is
  // refreshed until the window is shown or showStats is called.
  void set(const Counters& c) {
    game()->starsCollected = c.starsCollected;
    game()->starsTotal = c.starsTotal;
    game()->healthAmount = c.healthAmount;
    game()->healthTotal = c.healthTotal;
    game()->timeElapsed = c.timeElapsed;
    game()->timeTotal = c.timeTotal;
  }
  // The goal lines in layout order: "s" stars, "h" health, "t" time.
  std::string order() const {
    std::string s;
    for (std::uint32_t i = 0; i < w()->statsLayout->numChildren(); ++i) {
      const tavik::TK_View* line = w()->statsLayout->getViewAt(i);
      // Any line that is neither the stars nor the hearts is taken for the time.
      s += line == w()->layoutStars ? 's' : line == w()->layoutHeart ? 'h' : 't';
    }
    return s;
  }
};

TEST_F(CompleteWindow, TheRatingCountsOneStarForEachGoalAndListsTheGoalsMetFirst) {
  struct Case {
    const char* what;
    Counters counters;
    std::int32_t rating;
    std::string order, stars, hearts, time;
  };
  // A goal is met by holding all stars, by health that rounds up to the total, or by having time
  // left. Health 2.5 of 3 counts as 3, but 60 of 60 seconds leaves 0 and misses. Met lines come
  // first and missed ones follow, each group in the order stars, hearts, time: with only the time
  // met the order is "tsh". The time shown is what remains, 95 - 10 = 85 or "1:25", and never goes
  // below "0:00".
  const Case cases[] = {
      {"every goal", {35, 35, 3, 3, 30, 60}, 3, "sht", "35/35", "3/3", "0:30"},
      {"half a heart lost rounds up", {5, 5, 2.5, 3, 10, 95}, 3, "sht", "5/5", "3/3", "1:25"},
      {"a star missed", {4, 5, 3, 3, 10, 60}, 2, "hts", "4/5", "3/3", "0:50"},
      {"a heart lost and a star missed", {4, 5, 2, 3, 10, 60}, 1, "tsh", "4/5", "2/3", "0:50"},
      {"finished with 0 s left", {5, 5, 2, 3, 60, 60}, 1, "sht", "5/5", "2/3", "0:00"},
      {"no goal", {0, 5, 0.5, 3, 70, 60}, 0, "sht", "0/5", "1/3", "0:00"},
  };
  for (const Case& c : cases) {
    set(c.counters);
    EXPECT_EQ(w()->showStats(game()), c.rating) << c.what;
    EXPECT_EQ(w()->starsEarned, static_cast<std::uint32_t>(c.rating));
    EXPECT_EQ(order(), c.order) << c.what;
    EXPECT_EQ(w()->fldStars->text(), c.stars) << c.what;
    EXPECT_EQ(w()->fldHearts->text(), c.hearts) << c.what;
    EXPECT_EQ(w()->fldTime->text(), c.time) << c.what;
    // Filling in the numbers leaves the lines hidden, since revealing them is the job of the show.
    for (std::uint32_t i = 0; i < 3; ++i) EXPECT_FALSE(w()->statsLayout->getViewAt(i)->visible()) << c.what;
  }
}

TEST_F(CompleteWindow, TheShowRevealsTheLinesAtFrames95125And155WithAStarForEachGoalMet) {
  // The index is the rating: each entry meets one goal more than the entry before, first the
  // stars, then the health, then the time.
  const Counters forRating[] = {{0, 5, 1, 3, 70, 60}, {5, 5, 1, 3, 70, 60}, {5, 5, 3, 3, 70, 60}, {5, 5, 3, 3, 10, 60}};
  for (std::int32_t rating = 0; rating <= 3; ++rating) {
    set(forRating[rating]);
    // Set for one rating in the middle, so the run after it also proves that the bays disappear
    // again when the flag is off.
    game()->baysCollected = rating == 2;
    sm()->showWindowByName("complete");  // the level flow rates the level when the window shows
    ASSERT_EQ(window(), "complete");
    EXPECT_EQ(w()->starsEarned, static_cast<std::uint32_t>(rating));
    EXPECT_EQ(w()->leftBays->visible(), rating == 2);
    EXPECT_EQ(w()->rightBays->visible(), rating == 2);
    int frame = 0;
    for (int reveal = 0; reveal < 3; ++reveal) {
      const int at = script::CompleteWindow::REVEAL_FRAMES[reveal];
      // Stops one frame short of the reveal to prove it does not come early: 94 frames for the
      // first line, then 125 - 1 - 95 = 29 for the second.
      frames(at - 1 - frame);
      EXPECT_FALSE(w()->statsLayout->getViewAt(reveal)->visible()) << "rating " << rating << ", line " << reveal;
      frames(1);
      frame = at;
      EXPECT_TRUE(w()->statsLayout->getViewAt(reveal)->visible()) << "rating " << rating << ", line " << reveal;
      // All three lines are revealed whatever the rating, but the counter stops at the goals met:
      // a rating of 2 counts 1, 2, 2.
      EXPECT_EQ(w()->starsCounter, static_cast<std::uint32_t>(std::min(reveal + 1, rating)));
    }
    ASSERT_GT(framesUntil([&] { return windowShown(); }), 0);
    for (std::int32_t i = 0; i < 3; ++i)
      EXPECT_NEAR(w()->starViews[i]->scale(), i < rating ? 1 : 0, 1e-9) << "rating " << rating << ", star " << i;
    EXPECT_EQ(w()->effect->parent(), nullptr) << "the shine is gone";
    EXPECT_EQ(w()->sunny->parent(), nullptr) << "the figure has popped away";
    // The same window object serves each rating, so it has to be closed and gone before the next
    // show starts.
    w()->closeWindow();
    ASSERT_GT(framesUntil([&] { return !sm()->currentWindow(); }), 0);
  }
}

TEST_F(CompleteWindow, TheLevelsButtonDuringTheShowDropsTheRevealsStillToComeAndGoesToLevels) {
  set({5, 5, 3, 3, 10, 60});
  sm()->showWindowByName("complete");
  frames(100);  // the first reveal came at 95
  ASSERT_TRUE(click(w()->btnLevels));
  ASSERT_GT(framesUntil([&] { return !sm()->currentWindow(); }), 0);
  EXPECT_EQ(w()->starsCounter, 1u);
  EXPECT_FALSE(w()->statsLayout->getViewAt(1)->visible());
  ASSERT_GT(framesUntil([&] { return screen() == "Levels"; }), 0);
  // Long enough to pass frames 125 and 155 of the show, where the second and third reveals would
  // have come.
  frames(100);
  EXPECT_EQ(w()->starsCounter, 1u) << "no reveal comes after the hide";
}

// A show cut short by the middle of a fade (a restart at frame 112, the shine at its largest)
// leaves nothing behind for the next show: each part starts from its first state.
TEST_F(CompleteWindow, AShowCutShortLeavesNothingForTheNextShow) {
  set({5, 5, 3, 3, 10, 60});
  sm()->showWindowByName("complete");
  frames(112);
  ASSERT_EQ(w()->effect->parent(), w()->stars);
  ASSERT_GT(w()->effect->scale(), 1.2);
  sm()->clearWindows();  // what the middle of the restart's fade does
  sm()->showWindowByName("complete");
  ASSERT_EQ(window(), "complete");
  // One frame lets the new show begin while it is still far from its first reveal, so anything
  // visible or scaled up here would be left over from the first show.
  frames(1);
  EXPECT_EQ(w()->effect->parent(), nullptr);
  for (tavik::TK_SpriteView* star : w()->starViews) EXPECT_EQ(star->scale(), 0);
  for (tavik::TK_SpriteView* slot : w()->slotViews) EXPECT_EQ(slot->scale(), 0);
  for (std::uint32_t i = 0; i < 3; ++i) EXPECT_FALSE(w()->statsLayout->getViewAt(i)->visible());
  ASSERT_GT(framesUntil([&] { return windowShown(); }), 0);
  // Exactly 3: the star already counted before the cut must not be added to those of the new show.
  EXPECT_EQ(w()->starsCounter, 3u);
}

}  // namespace
}  // namespace menus
