/*
 * Shows health as a row of three-frame clips that grows when the total does. Both reset and update
 * first call addHearts, then set frames on the whole row; update also pulses the hearts that
 * changed.
 */
#include "script/menu/gui/HealthBar.h"

#include <cmath>

#include "script/menu/components/MenuArt.h"
#include "tavik/platform/tweener/TK_Tweener.h"

namespace script {

HealthBar::HealthBar() { addHearts(3); }

HealthBar::~HealthBar() {
  if (!disposed) HealthBar::dispose();
}

void HealthBar::dispose() {
  if (!disposed) {
    // The pulses run on the global tweener, which outlives this bar, so they are removed while the
    // heart pointers are still good.
    for (tavik::TK_ClipView* heart : hearts) tavik::TK_Tweener::global().remove(heart);
    MenuArt::disposeChildren(this);
    hearts.clear();
  }
  tavik::TK_ViewContainer::dispose();
}

// A total that is not a number, or a huge one, gives no more hearts than the HUD can hold.
void HealthBar::addHearts(double total) {
  constexpr double MOST_HEARTS = 20;
  // Part hearts round up: a total of 2.5 gives 3 hearts. NaN fails the comparison and gives 0.
  double wanted = total > 0 ? std::ceil(std::min(total, MOST_HEARTS)) : 0;
  while (static_cast<double>(hearts.size()) < wanted) {
    tavik::TK_ClipView* heart = createClipView(MenuArt::picture("GuiHeart", 3), true);
    heart->stop();
    heart->setX(static_cast<double>(hearts.size()) * heart->width());
    hearts.push_back(heart);
  }
}

void HealthBar::reset(double total) {
  addHearts(total);
  for (tavik::TK_ClipView* heart : hearts) {
    heart->setScale(1);
    heart->gotoAndStop(FULL);
  }
}

void HealthBar::update(double amount, double total) {
  addHearts(total);
  for (std::size_t index = 0; index < hearts.size(); ++index) {
    const double i = static_cast<double>(index + 1);
    int frame = EMPTY;
    // With amount 1.5 and three hearts, heart 1 is full, heart 2 is half (2 - 1.5 = 0.5) and heart
    // 3 is empty.
    if (amount >= i) {
      frame = FULL;
    } else if (i - amount == 0.5) {
      frame = HALF;
    }
    tavik::TK_ClipView* heart = hearts[index];
    // Without this skip every update would pulse the whole row.
    if (static_cast<int>(heart->currentFrame()) == frame) continue;
    heart->gotoAndStop(static_cast<std::uint32_t>(frame));
    tavik::TK_Tweener::global().addTween(heart, {{"init_scale", 1}, {"scale", TWEEN_SCALE}},
                                         {.time = TWEEN_TIME, .reverse = true});
  }
}

}  // namespace script
