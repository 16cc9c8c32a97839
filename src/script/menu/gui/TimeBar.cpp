/*
 * Shows the time left as text and as a fill that shrinks from full to empty. reset sets both at
 * once for a new limit; each update works out the remainder, writes the text and tweens the fill
 * on the global tweener.
 */
#include "script/menu/gui/TimeBar.h"

#include <algorithm>

#include "script/menu/components/BitmapText.h"
#include "script/menu/components/MenuArt.h"
#include "tavik/platform/math/TK_Math.h"
#include "tavik/platform/tweener/TK_Tweener.h"

namespace script {

TimeBar::TimeBar() {
  barContainer = createViewContainer();
  barContainer->setX(BAR_X);
  barContainer->createSpriteView(MenuArt::picture("TimeBarBack"));
  bar = barContainer->createSpriteView(MenuArt::picture("TimeBarMiddle"));
  bar->setWidth(0);
  barContainer->createSpriteView(MenuArt::picture("TimeBarFront"));
  clockIcon = createSpriteView(MenuArt::picture("GuiClock"), true);
  textOwner_ = tavik::TK_View::construct<BitmapText>("0/0", BitmapText::BLUE_SMALL, -1);
  textField = textOwner_.get();
  textField->setAlign("left", "center");
  textField->setX(TEXT_X);
  barContainer->addView(textField);
}

TimeBar::~TimeBar() {
  if (!disposed) TimeBar::dispose();
}

void TimeBar::dispose() {
  if (!disposed) {
    // The tweener works on the fill view, so the tween goes before the view does.
    if (bar) tavik::TK_Tweener::global().remove(bar);
    if (barContainer) MenuArt::disposeChildren(barContainer);
    MenuArt::disposeChildren(this);
    barContainer = nullptr;
    bar = nullptr;
    clockIcon = nullptr;
  }
  tavik::TK_ViewContainer::dispose();
}

void TimeBar::reset(std::uint32_t total) {
  textField->setText(tavik::TK_Math::getTimeString(total));
  // Stops a tween left from an earlier update, which would pull the full bar back down.
  tavik::TK_Tweener::global().remove(bar);
  bar->setScaleX(1);
}

void TimeBar::update(std::uint32_t elapsed, std::uint32_t total) {
  // Widened to signed 64 bits first: in 32-bit unsigned arithmetic 60 - 61 would wrap to
  // 4294967295 instead of stopping at 0.
  const std::int64_t remaining = std::max<std::int64_t>(0, std::int64_t{total} - std::int64_t{elapsed});
  textField->setText(tavik::TK_Math::getTimeString(static_cast<double>(remaining)));
  // A limit of 120 with 30 elapsed leaves 90, a fill scale of 0.75.
  const double share = static_cast<double>(remaining) / std::max<std::uint32_t>(total, 1);
  tavik::TK_Tweener::global().addTween(bar, {{"scaleX", share}}, {.time = TWEEN_TIME, .delay = 0});
}

}  // namespace script
