/*
 * Draws star progress as a stretched fill, a counter and a lock mark placed at the exit's share of
 * the bar. The constructor builds the layers from back to front; reset empties the bar for a level
 * and update moves it on. Fill, star and treasure icon animate on the global tweener, so dispose
 * removes those tweens before it releases the views.
 */
#include "script/menu/gui/StarsBar.h"

#include <algorithm>
#include <string>

#include "script/menu/components/BitmapText.h"
#include "script/menu/components/MenuArt.h"
#include "tavik/platform/tweener/TK_Easing.h"
#include "tavik/platform/tweener/TK_Tweener.h"

namespace script {

StarsBar::StarsBar() {
  barContainer = createViewContainer();
  barContainer->setX(BAR_X);
  barContainer->createSpriteView(MenuArt::picture("StarsBarBack"));
  bar = barContainer->createSpriteView(MenuArt::picture("StarsBarMiddle"));
  bar->setWidth(0);
  barContainer->createSpriteView(MenuArt::picture("StarsBarFront"));
  lock = barContainer->createClipView(MenuArt::picture("StarsBarLock", 2));
  lock->gotoAndStop(1);
  textOwner_ = tavik::TK_View::construct<BitmapText>("0/0", BitmapText::ORANGE_SMALL, -1);
  textField = textOwner_.get();
  textField->setAlign("center", "center");
  textField->setX(BAR_WIDTH / 2);
  barContainer->addView(textField);
  // Created before the star icon, so the star is drawn over it.
  baysIcon = createSpriteView(MenuArt::picture("GuiBays"), true);
  baysIcon->setVisible(false);
  starIcon = createSpriteView(MenuArt::picture("GuiStar"), true);
}

StarsBar::~StarsBar() {
  if (!disposed) StarsBar::dispose();
}

void StarsBar::dispose() {
  if (!disposed) {
    for (tavik::TK_View* view : {static_cast<tavik::TK_View*>(bar), static_cast<tavik::TK_View*>(baysIcon),
                                 static_cast<tavik::TK_View*>(starIcon)})
      if (view) tavik::TK_Tweener::global().remove(view);
    // The container is itself a child of this view, so its own children are handled first, while
    // it still exists.
    if (barContainer) MenuArt::disposeChildren(barContainer);
    MenuArt::disposeChildren(this);
    barContainer = nullptr;
    bar = nullptr;
    lock = nullptr;
    baysIcon = starIcon = nullptr;
  }
  tavik::TK_ViewContainer::dispose();
}

void StarsBar::reset(std::uint32_t total) {
  lock->gotoAndStop(1);
  baysIcon->setVisible(false);
  textField->setText("0/" + std::to_string(total));
  // A fill tween still running from an earlier update would otherwise overwrite the zero scale set
  // next.
  tavik::TK_Tweener::global().remove(bar);
  bar->setScaleX(0);
}

void StarsBar::update(std::uint32_t collected, std::uint32_t total, std::uint32_t forExit) {
  // A total of 0 divides by 1, which keeps the lock place and the fill scale finite.
  const double divisor = std::max<std::uint32_t>(total, 1);
  // This must come before setText, since it compares the new count with the one still shown.
  if (textField->value() != static_cast<std::int64_t>(collected))
    tavik::TK_Tweener::global().addTween(starIcon, {{"init_scale", 1}, {"scale", TWEEN_SCALE}},
                                         {.time = TWEEN_TIME, .reverse = true});
  textField->setText(std::to_string(collected) + "/" + std::to_string(total));
  // With 30 of 40 stars needed, the lock stands at 158 * 30 / 40 = 118.5 px.
  lock->setX(BAR_WIDTH * forExit / divisor);
  // Later updates leave the lock on frame 2; reset puts it back to frame 1.
  if (collected == forExit) lock->gotoAndStop(2);
  // With 10 of 40 stars collected the fill goes to scale 0.25, which is 39.5 px.
  tavik::TK_Tweener::global().addTween(bar, {{"scaleX", collected / divisor}}, {.time = TWEEN_TIME, .delay = 0});
}

void StarsBar::showBaysIcon() {
  baysIcon->setVisible(true);
  tavik::TK_Tweener::global().addTween(baysIcon, {{"init_scale", 0}, {"scale", 1}},
                                       {.time = 25, .ease = tavik::TK_Easing::slowBackOut});
}

}  // namespace script
