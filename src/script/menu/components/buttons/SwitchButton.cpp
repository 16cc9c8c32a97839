/*
 * Runs an on/off button whose state shows as an icon frame and a line fading over it. setEnabled
 * drives both, and dispose stops the fade before the views go.
 */
#include "script/menu/components/buttons/SwitchButton.h"

#include "script/menu/components/MenuArt.h"
#include "tavik/platform/tweener/TK_Tweener.h"

namespace script {

SwitchButton::SwitchButton(const runtime::ClassInfo& iconClass) : GameButton(nullptr, "medium", 1) {
  icon = tavik::TK_ClipView::create(iconClass, true);
  icon->stop();
  disableLine = createSpriteView(MenuArt::picture("DisableLine"), true);
  disableLine->setVisible(false);
  setIcon(icon);
}

// Both fades test enabled_ before the base call is given the new value, so repeating a state
// starts no tween, while the icon frame is set on every call.
void SwitchButton::setEnabled(bool v) {
  if (enabled_ && !v) {
    disableLine->setVisible(true);
    tavik::TK_Tweener::global().addTween(disableLine, {{"init_alpha", 0}, {"alpha", 1}},
                                         {.time = ALPHA_TIME, .delay = 0});
  } else if (!enabled_ && v) {
    tavik::TK_Tweener::global().addTween(disableLine, {{"alpha", 0}},
                                         {.time = ALPHA_TIME, .delay = 0, .invisible = true});
  }
  GameButton::setEnabled(v);
  icon->gotoAndStop(v ? 1 : 2);
}

void SwitchButton::dispose() {
  if (!disposed && disableLine) tavik::TK_Tweener::global().remove(disableLine);
  icon = nullptr;
  disableLine = nullptr;
  GameButton::dispose();
}

}  // namespace script
