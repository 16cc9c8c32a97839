/*
 * Runs the window that ends a won level, revealing up to three stars together with the results
 * that earned them. showStats has to come before the show: it counts the goals met and sorts the
 * result lines, met ones first. showAnimation then resets the views and schedules three reveal()
 * calls, each pairing a star, or an error sound, with the line at the same index. The levels
 * button leaves by way of the window's hidden notice, while restart and next only raise game
 * events.
 */
#include "script/menu/windows/CompleteWindow.h"

#include <cmath>
#include <string>

#include "script/branding/Dovra.h"
#include "script/constants/Screens.h"
#include "script/gameplay/Game.h"
#include "script/menu/components/BitmapText.h"
#include "script/menu/components/MenuArt.h"
#include "script/menu/components/buttons/ButtonEvent.h"
#include "script/menu/components/buttons/GameButton.h"
#include "script/menu/sunny/HappyHero.h"
#include "tavik/platform/events/TK_GameEvent.h"
#include "tavik/platform/layouts/TK_ViewLayoutH.h"
#include "tavik/platform/layouts/TK_ViewLayoutV.h"
#include "tavik/platform/math/TK_Math.h"
#include "tavik/platform/media/TK_MusicPlayer.h"
#include "tavik/platform/media/TK_SoundPlayer.h"
#include "tavik/platform/tweener/TK_Easing.h"
#include "tavik/platform/tweener/TK_Tweener.h"

namespace script {

using tavik::TK_Easing;

CompleteWindow::CompleteWindow() {
  background = createViewContainer();
  background->createSpriteView(MenuArt::picture("BcgWindow"));
  leftBays = background->createSpriteView(MenuArt::picture("WindowBays"), true, -204, -124);
  rightBays = background->createSpriteView(MenuArt::picture("WindowBays"), true, 204, -124);
  // The right side uses the same picture as the left, mirrored by the negative scale.
  rightBays->setScaleX(-1);

  title = createViewContainer();
  title->createSpriteView(MenuArt::picture("WindowRibbon"));
  title->createSpriteView(MenuArt::picture("TextComplete"), true, 0, -6);

  // Slots and stars share these positions, so each star lands exactly on its slot; the middle pair
  // stands MIDDLE_SLOT_RISE higher.
  const double slotX[] = {-SIDE_SLOT_X, 0, SIDE_SLOT_X};
  const double slotY[] = {SLOTS_Y, SLOTS_Y - MIDDLE_SLOT_RISE, SLOTS_Y};
  slots = createViewContainer();
  stars = createViewContainer();
  for (int i = 0; i < 3; ++i) {
    const char* slot = i == 1 ? "StarSlotBig" : "StarSlotSmall";
    const char* star = i == 1 ? "WindowStarBig" : "WindowStarSmall";
    slotViews[i] = slots->createSpriteView(MenuArt::picture(slot), true);
    slotViews[i]->setPosition(slotX[i], slotY[i]);
    starViews[i] = stars->createSpriteView(MenuArt::picture(star), true);
    starViews[i]->setPosition(slotX[i], slotY[i]);
  }

  statsOwner_ = tavik::TK_View::construct<tavik::TK_ViewLayoutV>(STATS_SPACING, "center");
  statsLayout = statsOwner_.get();
  statsLayout->setAlign("center", "center");
  // Lines stay hidden until their reveal, so the layout is told to align hidden children too;
  // otherwise a reveal could shift the rows already shown.
  statsLayout->setAlignInvisibleChilds(true);
  statsLayout->setPosition(0, STATS_Y);
  addView(statsLayout);
  // The texts given here are placeholders that showStats replaces. The order of lines_ must match
  // the order of the goals in `met` there.
  makeLine(lines_[0], "WindowStarIcon", "35/35");
  makeLine(lines_[1], "WindowHeartIcon", "3/3");
  makeLine(lines_[2], "WindowClockIcon", "1:00");
  layoutStars = lines_[0].layout.get();
  layoutHeart = lines_[1].layout.get();
  layoutClock = lines_[2].layout.get();
  fldStars = lines_[0].text.get();
  fldHearts = lines_[1].text.get();
  fldTime = lines_[2].text.get();

  const char* icons[] = {"IconMenu", "IconRestart", "IconNext"};
  for (int i = 0; i < 3; ++i) {
    buttonOwners_[i] = tavik::TK_View::construct<GameButton>(&MenuArt::picture(icons[i]), "medium", 1);
    // The factor i - 1 gives -BUTTONS_X, 0 and BUTTONS_X.
    buttonOwners_[i]->setPosition((i - 1) * BUTTONS_X, BUTTONS_Y);
    addView(buttonOwners_[i].get());
  }
  btnLevels = buttonOwners_[0].get();
  btnRestart = buttonOwners_[1].get();
  btnNext = buttonOwners_[2].get();
  btnLevels->addEventListener(ButtonEvent::TRIGGERED, runtime::delegate<&CompleteWindow::onLevels>(this));
  btnRestart->addEventListener(ButtonEvent::TRIGGERED, runtime::delegate<&CompleteWindow::onRestart>(this));
  btnNext->addEventListener(ButtonEvent::TRIGGERED, runtime::delegate<&CompleteWindow::onNext>(this));
  for (GameButton* button : {btnLevels, btnRestart, btnNext}) locksOnPress(button);

  sunnyOwner_ = tavik::TK_View::construct<HappyHero>();
  sunny = sunnyOwner_.get();
  // The shine and the hero are made here but not put on the stage: showAnimation adds the hero,
  // and reveal() moves the one shine from star to star.
  effect = tavik::TK_SpriteView::create(MenuArt::picture("CatchStarShine"), true);
}

// Builds one result row and adds it to the column. The icon has to be added before the text, since
// reveal() finds them as children 0 and 1. The Line owns its layout and text, while the icon is a
// plain pointer that dispose() frees by hand.
void CompleteWindow::makeLine(Line& line, const char* icon, const char* text) {
  line.layout = tavik::TK_View::construct<tavik::TK_ViewLayoutH>(STATS_SPACING, "center");
  line.layout->setAlign("center", "center");
  line.icon = tavik::TK_SpriteView::create(MenuArt::picture(icon), true);
  line.text = tavik::TK_View::construct<BitmapText>(text, BitmapText::ORANGE_LARGE, -3);
  line.text->setAlign("center", "center");
  line.layout->addView(line.icon);
  line.layout->addView(line.text.get());
  statsLayout->addView(line.layout.get());
}

CompleteWindow::~CompleteWindow() {
  if (!disposed) CompleteWindow::dispose();
}

void CompleteWindow::dispose() {
  if (!disposed) {
    // Withdraws a pending onLevels request, so that a later hidden notice cannot call into a
    // disposed window.
    onWindowHidden().remove(runtime::delegate<&CompleteWindow::onHidden>(this));
    for (Line& line : lines_) {
      // Each layout is emptied first, so that it no longer lists the icon when that is disposed.
      if (line.layout) line.layout->removeAll();
      if (line.icon) line.icon->dispose();
      line.icon = nullptr;
    }
    if (statsLayout) statsLayout->removeAll();
    if (effect) {
      effect->dispose();
      effect = nullptr;
    }
    for (tavik::TK_ViewContainer* part : {background, title, slots, stars})
      if (part) {
        MenuArt::disposeChildren(part);
        part->dispose();
      }
    background = title = slots = stars = nullptr;
    leftBays = rightBays = nullptr;
    slotViews = {};
    starViews = {};
    MenuArt::disposeChildren(this);
  }
  WindowBase::dispose();
}

// Returns the number of goals met, 0 to 3. Without a game it returns 0 and leaves the counters,
// texts and line order of the previous call in place.
std::int32_t CompleteWindow::showStats(const Game* game) {
  if (!game) return 0;
  leftBays->setVisible(game->baysCollected);
  rightBays->setVisible(game->baysCollected);

  // The music fades out over 5 frames, the victory sound starts as the fade ends, and from frame
  // 120 the music comes back over 45. The timeouts are on the global tweener and capture nothing,
  // so they do not depend on this window.
  tavik::TK_MusicPlayer::fadeTo(0, 5);
  tavik::TK_Tweener::global().addTimeout(5, [] { tavik::TK_SoundPlayer::play("Victory"); });
  tavik::TK_Tweener::global().addTimeout(120, [] { tavik::TK_MusicPlayer::fadeTo(1, 45); });

  starsCounter = 0;
  starsEarned = 0;
  for (Line& line : lines_) {
    line.icon->setScale(1);
    line.text->setScale(1);
    line.layout->setVisible(true);
  }
  // Restores the standard order stars, hearts, time, as the previous call may have left the lines
  // sorted differently.
  statsLayout->removeAll();
  for (Line& line : lines_) statsLayout->addView(line.layout.get());
  for (Line& line : lines_) line.layout->setVisible(false);

  // Part of a heart counts as a whole one: 2.3 of 3 rounds up to 3 and meets the goal, while
  // exactly 2 does not.
  const double health = std::ceil(game->healthAmount);
  // Widened before subtracting, so that an overrun gives a negative number instead of wrapping.
  // The goal needs time to spare: 0 left is not enough.
  const std::int64_t timeLeft = std::int64_t{game->timeTotal} - std::int64_t{game->timeElapsed};
  const bool met[] = {game->starsCollected == game->starsTotal, health == game->healthTotal, timeLeft > 0};
  for (int i = 0; i < 3; ++i) {
    if (met[i]) {
      ++starsEarned;
    } else {
      // Adding a missed goal's line again puts it behind the others. If only the stars goal fails,
      // the order becomes hearts, time, stars: the first two reveals get a star each and the third
      // shows the stars line with the error sound.
      statsLayout->addView(lines_[i].layout.get());
    }
  }

  fldStars->setText(std::to_string(game->starsCollected) + "/" + std::to_string(game->starsTotal));
  // A health that is not finite is shown as 0, because converting it to an integer is undefined in
  // C++.
  fldHearts->setText(std::to_string(static_cast<std::int64_t>(std::isfinite(health) ? health : 0)) + "/" +
                     std::to_string(game->healthTotal));
  fldTime->setText(tavik::TK_Math::getTimeString(static_cast<double>(timeLeft > 0 ? timeLeft : 0)));
  statsLayout->update();
  return static_cast<std::int32_t>(starsEarned);
}

void CompleteWindow::showAnimation() {
  Dovra::showMidRoll();
  // hideAnimation leaves the icons and texts at scale 0, so a window shown again needs them back
  // at full size.
  for (Line& line : lines_) {
    line.layout->setVisible(false);
    line.icon->setScale(1);
    line.text->setScale(1);
  }
  // The tilt of 10 and the scale 0 are the starting state from which reveal() turns and grows a
  // star; a star not earned stays invisible.
  for (tavik::TK_SpriteView* star : starViews) {
    star->setRotation(10);
    star->setScale(0);
  }
  // A show cut short (the windows cleared at a fade's middle) may have left the shine on a star.
  if (effect->parent() == stars) stars->removeView(effect);
  effect->setScale(0);

  tweener.addTween(background, {{"init_y", 550}, {"y", BOARD_Y}}, {.time = TWEEN_TIME_1, .ease = TK_Easing::slowBackOut});
  // Added at each show, because the exit tween below takes the hero off the window when it ends.
  addView(sunny);
  tweener.addTween(sunny, {{"init_scale", 0}, {"scale", 1}}, {.time = TWEEN_TIME_1, .ease = TK_Easing::slowBackOut});
  tweener.addTween(title, {{"init_y", -400}, {"y", TITLE_Y}},
                   {.time = TWEEN_TIME_1, .delay = 15, .ease = TK_Easing::quintOut});
  const std::pair<GameButton*, int> buttons[] = {{btnLevels, 15}, {btnRestart, 20}, {btnNext, 25}};
  for (const auto& [button, delay] : buttons)
    tweener.addTween(button, {{"init_scale", 0}, {"scale", 1}},
                     {.time = TWEEN_TIME_2, .delay = static_cast<double>(delay), .ease = TK_Easing::slowBackOut});
  tweener.addTimeout(25, [this] { sunny->rightBlink(); });
  // Tilts the face by 8 degrees and, through `reverse`, brings it back.
  if (sunny->face) tweener.addTween(sunny->face, {{"rotation", 8}}, {.time = TWEEN_TIME_4, .delay = 25, .reverse = true});
  tweener.addTween(sunny, {{"scale", 0}},
                   {.time = TWEEN_TIME_1, .delay = 55, .ease = TK_Easing::slowBackIn, .removeChild = true});
  // The slots start to appear at frame 75, 20 frames after the hero begins to shrink, with 5
  // frames between them.
  const int slotDelays[] = {75, 80, 85};
  for (int i = 0; i < 3; ++i)
    tweener.addTween(slotViews[i], {{"init_scale", 0}, {"scale", 1}},
                     {.time = TWEEN_TIME_2, .delay = static_cast<double>(slotDelays[i]), .ease = TK_Easing::slowBackOut});
  // The index is captured by value, so each callback keeps its own number after the loop has
  // ended.
  for (std::uint32_t i = 0; i < 3; ++i) tweener.addTimeout(REVEAL_FRAMES[i], [this, i] { reveal(i); });
}

// Plays step `index` of the result. With two goals met, steps 0 and 1 light the left and the
// middle star and step 2 plays the error sound; the line at that index is shown either way.
void CompleteWindow::reveal(std::uint32_t index) {
  if (index < starsEarned && starsCounter < starViews.size()) {
    tavik::TK_SpriteView* star = starViews[starsCounter++];
    tweener.addTween(star, {{"scale", 1}}, {.time = TWEEN_TIME_1, .ease = TK_Easing::backOut});
    tweener.addTween(star, {{"rotation", 0}}, {.time = 60, .ease = TK_Easing::elasticOut});
    effect->setPosition(star->x(), star->y());
    effect->setRotation(0);
    effect->setScale(0);
    // Added anew for each star, which also brings the shine back after an earlier reveal removed
    // it.
    stars->addView(effect);
    tavik::TK_SoundPlayer::play("ShowStar");
    double turn = tavik::TK_Math::random(20, 50, true) * (tavik::TK_Math::randomBoolean() ? 1 : -1);
    tweener.addTween(effect, {{"init_rotation", 0}, {"rotation", turn}}, {.time = TWEEN_TIME_1});
    // The shine grows to 1.5 and shrinks back to 0, then leaves the container; the parent test
    // covers the case that it is already off.
    tweener.addTween(effect, {{"init_scale", 0}, {"scale", 1.5}},
                     {.time = TWEEN_TIME_3, .reverse = true, .onReverseComplete = [this] {
                        if (effect->parent() == stars) stars->removeView(effect);
                      }});
  } else {
    tavik::TK_SoundPlayer::play("Error");
  }
  if (index >= statsLayout->numChildren()) return;
  // The cast holds because only the row layouts from makeLine are ever added to statsLayout.
  auto* line = static_cast<tavik::TK_ViewLayoutH*>(statsLayout->getViewAt(index));
  line->setVisible(true);
  line->update();
  // The row and then the column are laid out before x is read below, since that x is the slide's
  // end point.
  statsLayout->update();
  // The line slides in by 100 px to where the layout puts it.
  const double home = line->x();
  tweener.addTween(line, {{"init_x", home + 100}, {"x", home}}, {.time = TWEEN_TIME_2, .ease = TK_Easing::slowBackOut});
  if (line->numChildren() >= 2) {
    tweener.addTween(line->getViewAt(0), {{"init_scale", 0}, {"scale", 1}}, {.time = TWEEN_TIME_2, .ease = TK_Easing::backOut});
    tweener.addTween(line->getViewAt(1), {{"init_alpha", 0}, {"alpha", 1}}, {.time = TWEEN_TIME_4});
  }
}

// Drives everything out to the values from which showAnimation starts, or which it resets, so the
// window can be shown again.
void CompleteWindow::hideAnimation() {
  for (tavik::TK_SpriteView* view : slotViews)
    tweener.addTween(view, {{"scale", 0}}, {.time = TWEEN_TIME_2, .ease = TK_Easing::slowBackIn});
  for (tavik::TK_SpriteView* view : starViews)
    tweener.addTween(view, {{"scale", 0}}, {.time = TWEEN_TIME_2, .ease = TK_Easing::slowBackIn});
  tweener.addTween(background, {{"y", 550}}, {.time = TWEEN_TIME_2, .delay = 6, .ease = TK_Easing::slowBackIn});
  tweener.addTween(title, {{"y", -400}}, {.time = TWEEN_TIME_2, .delay = 6, .ease = TK_Easing::slowBackIn});
  tweener.addTween(effect, {{"scale", 0}}, {.time = TWEEN_TIME_3, .ease = TK_Easing::slowBackIn});
  tweener.addTween(sunny, {{"scale", 0}}, {.time = TWEEN_TIME_1, .ease = TK_Easing::slowBackIn});
  const std::pair<GameButton*, int> buttons[] = {{btnLevels, 0}, {btnRestart, 3}, {btnNext, 6}};
  for (const auto& [button, delay] : buttons) {
    tavik::TimeOptions timing{.time = TWEEN_TIME_3, .ease = TK_Easing::slowBackIn};
    if (delay > 0) timing.delay = delay;
    tweener.addTween(button, {{"scale", 0}}, timing);
  }
  for (Line& line : lines_) {
    tweener.addTween(line.icon, {{"scale", 0}}, {.time = TWEEN_TIME_3, .ease = TK_Easing::slowBackIn});
    tweener.addTween(line.text.get(), {{"scale", 0}}, {.time = TWEEN_TIME_3, .ease = TK_Easing::slowBackIn});
  }
}

void CompleteWindow::update() {
  WindowBase::update();
  // The hero is on the window for only part of the show; its rays need turning only then.
  if (sunny->parent() == this) sunny->animation();
}

void CompleteWindow::onLevels(runtime::Event&) {
  // Registered before closing, so the notice is caught even if the window is hidden at once; the
  // screen changes only after that. addOnce keeps the handler from firing at later closings.
  onWindowHidden().addOnce(runtime::delegate<&CompleteWindow::onHidden>(this));
  closeWindow();
}

void CompleteWindow::onHidden(const tavik::WindowRecord&) { changeScreen(Screens::LEVELS); }

// Neither this nor onNext closes the window or changes the screen itself; that is left to whoever
// handles the event.
void CompleteWindow::onRestart(runtime::Event&) { dispatchGameEvent(tavik::TK_GameEvent::RESTART_LEVEL); }

void CompleteWindow::onNext(runtime::Event&) { dispatchGameEvent(tavik::TK_GameEvent::NEXT_LEVEL); }

}  // namespace script
