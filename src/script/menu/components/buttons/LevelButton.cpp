/*
 * Assembles one level's entry from a background, a small GameButton carrying the number, a lock
 * and three stars. Pointer input is taken by the entry as a whole and passed to the inner button,
 * which does the push and holds the shared press flag; its TRIGGERED is raised again here, so
 * listeners need only the entry. The visibility set by setStars decides which stars showStars and
 * hideStars animate, so setStars comes before them.
 */
#include "script/menu/components/buttons/LevelButton.h"

#include <string>

#include "runtime/MouseEvent.h"
#include "runtime/TouchEvent.h"
#include "runtime/gpu/GpuTouch.h"
#include "runtime/gpu/GpuTouchEvent.h"
#include "script/menu/components/BitmapText.h"
#include "script/menu/components/MenuArt.h"
#include "script/menu/components/buttons/ButtonEvent.h"
#include "script/menu/components/buttons/GameButton.h"
#include "tavik/platform/display/objects/TK_GpuContainer.h"
#include "tavik/platform/tweener/TK_Easing.h"
#include "tavik/platform/tweener/TK_Tweener.h"

namespace script {

using tavik::TK_Easing;

LevelButton::LevelButton(std::uint32_t number) : number_(number) {
  background = createSpriteView(MenuArt::picture("LevelButtonBack"), true);
  buttonOwner_ = tavik::TK_View::construct<GameButton>(nullptr, "small", 1);
  button = buttonOwner_.get();
  addView(button);
  textOwner_ = tavik::TK_View::construct<BitmapText>(std::to_string(number), BitmapText::GREEN, 0, true);
  digitText = textOwner_.get();
  digitText->setAlign("center", "center");
  // As the icon, the number sits in the inner button's sinking part and moves with the push.
  button->setIcon(digitText);
  bays = createSpriteView(MenuArt::picture("LevelButtonBays"), true, 30, -30);
  bays->setVisible(false);
  lockIcon = createSpriteView(MenuArt::picture("IconLock"), true);
  lockIcon->setVisible(false);
  slots = createViewContainer(0, 50);
  slots->createSpriteView(MenuArt::picture("LevelButtonSlots"), true);
  starL = slots->createSpriteView(MenuArt::picture("LevelButtonStarSmall"), true, -24, 2);
  starC = slots->createSpriteView(MenuArt::picture("LevelButtonStarBig"), true, 0, -2);
  starR = slots->createSpriteView(MenuArt::picture("LevelButtonStarSmall"), true, 24, 2);
  for (tavik::TK_SpriteView* star : {starL, starC, starR}) star->setVisible(false);
  button->addEventListener(ButtonEvent::TRIGGERED, runtime::delegate<&LevelButton::onTriggered>(this));

  if (gpuMode) {
    // The inner button has a touch listener of its own; making it untouchable leaves the
    // background as the target, so a touch goes through this class's pressButton.
    if (button->gpuView) button->gpuView->setTouchable(false);
    if (background->gpuView) background->gpuView->setTouchable(true);
    gpuContainer->addEventListener(runtime::GpuTouchEvent::TOUCH, runtime::delegate<&LevelButton::onTouch>(this));
  } else {
    // Does the same on the bitmap path: the inner button gets no mouse events directly, and a
    // press passes the enabled check here.
    bmdContainer->setMouseChildren(false);
    bmdContainer->addEventListener(runtime::MouseEvent::MOUSE_OVER, runtime::delegate<&LevelButton::handleOver>(this));
    bmdContainer->addEventListener(runtime::MouseEvent::MOUSE_OUT, runtime::delegate<&LevelButton::handleOut>(this));
    bmdContainer->addEventListener(runtime::MouseEvent::MOUSE_DOWN, runtime::delegate<&LevelButton::handleDown>(this));
    bmdContainer->addEventListener(runtime::TouchEvent::TOUCH_BEGIN, runtime::delegate<&LevelButton::handleDown>(this));
  }
}

LevelButton::~LevelButton() {
  if (!disposed) LevelButton::dispose();
}

void LevelButton::dispose() {
  if (!disposed) {
    // Stars return to their pools below, and a tween left running would go on scaling a sprite
    // that may already be in use elsewhere.
    for (tavik::TK_SpriteView* star : {starL, starC, starR})
      if (star) tavik::TK_Tweener::global().remove(star);
    if (button) button->removeEventListener(ButtonEvent::TRIGGERED, runtime::delegate<&LevelButton::onTriggered>(this));
    if (slots) MenuArt::disposeChildren(slots);
    // The inner button is not a plain container, so this only takes it out; buttonOwner_ still
    // holds it.
    MenuArt::disposeChildren(this);
    background = bays = lockIcon = starL = starC = starR = nullptr;
    slots = nullptr;
  }
  tavik::TK_ViewContainer::dispose();
}

bool LevelButton::enabled() const { return button->enabled(); }

// A disabled level shows the lock in place of its number.
void LevelButton::setEnabled(bool v) {
  button->setEnabled(v);
  lockIcon->setVisible(!v);
  digitText->setVisible(v);
}

// Stars fill from the left: 2 shows the left and centre ones, 0 or less none, and 3 or more all
// three.
void LevelButton::setStars(std::int32_t stars) {
  starL->setVisible(stars >= 1);
  starC->setVisible(stars >= 2);
  starR->setVisible(stars >= 3);
}

void LevelButton::setShowBays(bool v) { bays->setVisible(v); }

bool LevelButton::selected() const { return button->selected(); }

void LevelButton::setSelected(bool v) { button->setSelected(v); }

void LevelButton::showStars(tavik::TK_TweenerBase& tweener) {
  // Delays in frames, so the stars pop up from left to right, 5 frames apart.
  const std::pair<tavik::TK_SpriteView*, int> stars[] = {{starL, 10}, {starC, 15}, {starR, 20}};
  for (const auto& [star, delay] : stars)
    if (star->visible())
      tweener.addTween(star, {{"init_scale", 0}, {"scale", 1}},
                       {.time = TWEEN_TIME, .delay = static_cast<double>(delay), .ease = TK_Easing::backOut});
}

void LevelButton::hideStars(tavik::TK_TweenerBase& tweener) {
  // The reverse order, 4 frames apart. A delay belongs to its star, not to the count shown: with
  // two stars the centre one starts at frame 4 and the left one at frame 8.
  const std::pair<tavik::TK_SpriteView*, int> stars[] = {{starR, 0}, {starC, 4}, {starL, 8}};
  for (const auto& [star, delay] : stars) {
    if (!star->visible()) continue;
    tavik::TimeOptions timing{.time = TWEEN_TIME, .ease = TK_Easing::backIn};
    if (delay > 0) timing.delay = delay;
    tweener.addTween(star, {{"scale", 0}}, timing);
  }
}

void LevelButton::pressButton() {
  // GameButton::pressButton does not look at its enabled state, so a locked level is turned away
  // here.
  if (!enabled()) return;
  button->pressButton();
  dispatchEvent(ButtonEvent(ButtonEvent::PRESSED));
}

void LevelButton::handleOver(runtime::Event&) { button->onMouseOver(); }

void LevelButton::handleOut(runtime::Event&) { button->onMouseOut(); }

void LevelButton::onTouch(runtime::Event& event) {
  auto* touch = dynamic_cast<runtime::GpuTouchEvent*>(&event);
  if (touch && background && background->gpuView &&
      touch->getTouch(background->gpuView.get(), runtime::GpuTouchPhase::BEGAN))
    pressButton();
}

// Button events do not bubble, so the inner button's notice has to be raised anew on this view.
void LevelButton::onTriggered(runtime::Event&) { dispatchEvent(ButtonEvent(ButtonEvent::TRIGGERED)); }

}  // namespace script
