/*
 * Lets the player page through tables of level buttons and start a level. The constructor makes
 * all pages and buttons but attaches only the current page. Each time the screen joins the stage,
 * refresh sets locks, stars and treasure marks from gameScore. Arrows lead to changePage, and a
 * level button's press becomes a start event with its number. The show and hide animations handle
 * only the buttons of the current page, on the screen's own tweener.
 */
#include "script/menu/screens/LevelsScreen.h"

#include "script/Settings.h"
#include "script/constants/Screens.h"
#include "script/menu/components/LevelsTable.h"
#include "script/menu/components/MenuArt.h"
#include "script/menu/components/buttons/ArrowButton.h"
#include "script/menu/components/buttons/ButtonEvent.h"
#include "script/menu/components/buttons/LevelButton.h"
#include "tavik/platform/events/TK_GameEvent.h"
#include "tavik/platform/tweener/TK_Easing.h"

namespace script {

using tavik::TK_Easing;

LevelsScreen::LevelsScreen() {
  background = createSpriteView(MenuArt::picture("BcgLevelsTable"), true, 0, static_cast<int>(TABLE_Y));
  for (std::size_t p = 0; p < tables.size(); ++p) {
    tableOwners_[p] = tavik::TK_View::construct<LevelsTable>(COLS_IN_TABLE, SPACING, SPACING);
    tables[p] = tableOwners_[p].get();
    tables[p]->setPosition(0, TABLE_Y);
  }
  currentTable = tables[0];
  addView(currentTable);
  btnBack = createButton("small", &MenuArt::picture("IconArrowLeft"), BACK_X, BACK_Y,
                         runtime::delegate<&LevelsScreen::onBack>(this));
  for (std::uint32_t n = 1; n <= tables.size() * LEVELS_IN_TABLE; ++n) {
    buttonOwners_.push_back(tavik::TK_View::construct<LevelButton>(n));
    LevelButton* button = buttonOwners_.back().get();
    button->addEventListener(ButtonEvent::PRESSED, runtime::delegate<&LevelsScreen::onStart>(this));
    // Numbers start at 1, hence the n - 1: if a page held 15 levels, level 15 would go to page 0
    // and level 16 to page 1.
    tables[(n - 1) / LEVELS_IN_TABLE]->addButton(button);
  }
  // Centring waits until every table has its buttons.
  for (LevelsTable* table : tables) table->updateCenter();
  leftOwner_ = tavik::TK_View::construct<ArrowButton>();
  btnLeft = leftOwner_.get();
  // The first page has nothing to its left.
  btnLeft->setEnabled(false);
  // One arrow picture serves both sides; the negative x scale mirrors it, and the animations must
  // keep that sign.
  btnLeft->setScaleX(-1);
  btnLeft->setPosition(-ARROW_X, TABLE_Y);
  addView(btnLeft);
  btnLeft->addEventListener(ButtonEvent::TRIGGERED, runtime::delegate<&LevelsScreen::onLeft>(this));
  rightOwner_ = tavik::TK_View::construct<ArrowButton>();
  btnRight = rightOwner_.get();
  btnRight->setPosition(ARROW_X, TABLE_Y);
  addView(btnRight);
  btnRight->addEventListener(ButtonEvent::TRIGGERED, runtime::delegate<&LevelsScreen::onRight>(this));
  addEventCallback(runtime::Event::ADDED_TO_STAGE, runtime::delegate<&LevelsScreen::refresh>(this));
}

LevelsScreen::~LevelsScreen() {
  if (!disposed) LevelsScreen::dispose();
}

void LevelsScreen::dispose() {
  if (!disposed) {
    removeEventCallback(runtime::Event::ADDED_TO_STAGE, runtime::delegate<&LevelsScreen::refresh>(this));
    // Only the page on show has this screen as its parent. Pages and arrows are held by their
    // owner pointers, so here they are just detached.
    for (LevelsTable* table : tables)
      if (table->parent() == this) removeView(table);
    for (ArrowButton* arrow : {btnLeft, btnRight})
      if (arrow->parent() == this) removeView(arrow);
    if (background) background->dispose();
    background = nullptr;
  }
  ScreenBase::dispose();
}

LevelButton* LevelsScreen::levelButton(std::uint32_t number) const {
  // Level numbers start at 1; 0 or a number past the last button gives null.
  if (number < 1 || number > buttonOwners_.size()) return nullptr;
  return buttonOwners_[number - 1].get();
}

void LevelsScreen::refresh(runtime::Event&) {
  for (std::uint32_t p = 0; p < tables.size(); ++p) {
    for (std::uint32_t i = 1; i <= LEVELS_IN_TABLE; ++i) {
      LevelButton* button = tables[p]->getButtonAt(i);
      if (!button) continue;
      // Turns a place on a page back into a level number, the reverse of the constructor's split:
      // with 15 to a page, place 3 on page 1 is level 18.
      const std::uint32_t n = i + LEVELS_IN_TABLE * p;
      const tavik::LevelScore* record = gameScore ? gameScore->getLevel(n) : nullptr;
      // Without a score nothing is open, and buttons beyond TOTAL_LEVELS stay locked however far
      // the player has got.
      bool open = gameScore && static_cast<std::int32_t>(n) <= gameScore->openedLevels() &&
                  n <= static_cast<std::uint32_t>(Settings::TOTAL_LEVELS);
      // Overrides both limits above, even when there is no score.
      if (Settings::ENABLE_ALL_LEVELS) open = true;
      button->setEnabled(open);
      // A locked level shows no stars even if it has a record.
      button->setStars(open && record ? record->stars : 0);
      // The treasure mark depends on the record alone: a score of 999 hides it and 1000 shows it,
      // whether or not the level is open.
      button->setShowBays(record && record->score >= 1000);
    }
  }
}

void LevelsScreen::onStart(runtime::Event& event) {
  // The number comes from the button that sent the event; any other target is ignored.
  auto* button = dynamic_cast<LevelButton*>(event.target());
  if (!button) return;
  tavik::GameFlowRecord record{tavik::TK_GameEvent::START_LEVEL, static_cast<int>(button->number())};
  dispatchGameEvent(tavik::TK_GameEvent::START_LEVEL, record);
}

void LevelsScreen::onBack(runtime::Event&) { changeScreen(Screens::MAIN); }

void LevelsScreen::onLeft(runtime::Event&) {
  // The index is unsigned, so the test above 0 keeps the subtraction from wrapping to a huge page
  // number.
  if (btnLeft->enabled() && currentIndex > 0) changePage(currentIndex - 1);
}

void LevelsScreen::onRight(runtime::Event&) {
  // No upper test is needed here, as changePage limits the index to the last page.
  if (btnRight->enabled()) changePage(currentIndex + 1);
}

// Swaps the attached table and pops its buttons in one after another, a frame apart. Asking for
// the page already on show moves nothing and only sets the arrows and index again. Of three pages,
// index 1 enables both arrows and index 2 only the left one.
void LevelsScreen::changePage(std::uint32_t index) {
  const std::uint32_t last = static_cast<std::uint32_t>(tables.size()) - 1;
  if (index > last) index = last;
  LevelsTable* page = tables[index];
  if (page != currentTable) {
    if (currentTable->parent() == this) removeView(currentTable);
    addView(page);
    currentTable = page;
    for (std::uint32_t i = 1; i <= LEVELS_IN_TABLE; ++i)
      if (LevelButton* button = page->getButtonAt(i))
        tweener.addTween(button, {{"init_scale", 0}, {"scale", 1}},
                         {.time = SCROLL_TWEEN_TIME, .delay = static_cast<double>(i - 1), .ease = TK_Easing::slowBackOut});
  }
  btnLeft->setEnabled(index > 0);
  btnRight->setEnabled(index < last);
  currentIndex = index;
}

void LevelsScreen::showAnimation() {
  tweener.addTween(background, {{"init_y", -550}, {"y", TABLE_Y}}, {.time = TWEEN_TIME, .ease = TK_Easing::slowBackOut});
  // Buttons start one frame apart from frame 15, after the background has begun to drop. Each
  // button's stars wait for onBegin, so they do not start ahead of their button.
  for (std::uint32_t j = 1; j <= LEVELS_IN_TABLE; ++j) {
    LevelButton* button = currentTable->getButtonAt(j);
    if (!button) continue;
    tweener.addTween(button, {{"init_scale", 0}, {"scale", 1}},
                     {.time = TWEEN_TIME,
                      .delay = static_cast<double>(14 + j),
                      .ease = TK_Easing::slowBackOut,
                      .onBegin = [this, button] { button->showStars(tweener); }});
  }
  tweener.addTween(btnBack, {{"init_scale", 0}, {"scale", 1}},
                   {.time = TWEEN_TIME, .delay = 5, .ease = TK_Easing::backOut});
  // The axes are tweened separately because a single scale going to 1 would undo the mirroring.
  tweener.addTween(btnLeft, {{"init_scaleX", 0}, {"init_scaleY", 0}, {"scaleX", -1}, {"scaleY", 1}},
                   {.time = TWEEN_TIME, .delay = 20, .ease = TK_Easing::backOut});
  tweener.addTween(btnRight, {{"init_scale", 0}, {"scale", 1}},
                   {.time = TWEEN_TIME, .delay = 20, .ease = TK_Easing::backOut});
}

void LevelsScreen::hideAnimation() {
  tweener.addTween(background, {{"y", -550}}, {.time = TWEEN_TIME, .delay = 15, .ease = TK_Easing::slowBackIn});
  // Runs backwards, so the last button shrinks first: with 15 to a page, button 15 has delay 0 and
  // button 1 delay 14. Stopping at 1 keeps the unsigned counter from wrapping.
  for (std::uint32_t j = LEVELS_IN_TABLE; j >= 1; --j) {
    LevelButton* button = currentTable->getButtonAt(j);
    if (!button) continue;
    // Called at once for every button, without waiting for that button's own delay.
    button->hideStars(tweener);
    tweener.addTween(button, {{"scale", 0}},
                     {.time = TWEEN_TIME, .delay = static_cast<double>(LEVELS_IN_TABLE - j), .ease = TK_Easing::slowBackIn});
  }
  tweener.addTween(btnBack, {{"scale", 0}}, {.time = TWEEN_TIME, .delay = 5, .ease = TK_Easing::backIn});
  tweener.addTween(btnLeft, {{"scaleX", 0}, {"scaleY", 0}}, {.time = TWEEN_TIME, .ease = TK_Easing::slowBackIn});
  tweener.addTween(btnRight, {{"scale", 0}}, {.time = TWEEN_TIME, .ease = TK_Easing::slowBackIn});
}

}  // namespace script
