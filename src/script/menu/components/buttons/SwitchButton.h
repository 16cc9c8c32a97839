#pragma once
#include "script/menu/components/buttons/GameButton.h"
#include "tavik/platform/display/views/TK_SpriteView.h"

namespace script {

// An on/off switch: a medium green button whose icon clip shows frame 1 when on and 2 when off;
// off also lays the line `disableLine` across it. Its state is `enabled`: turning it off fades the
// line in, turning it on fades it out and hides it (ALPHA_TIME frames, global tweener).
class SwitchButton : public GameButton {
 public:
  static constexpr int ALPHA_TIME = 5;

  void setEnabled(bool v) override;
  void dispose() override;

  tavik::TK_ClipView* icon = nullptr;
  tavik::TK_SpriteView* disableLine = nullptr;

 protected:
  friend class tavik::TK_View;
  explicit SwitchButton(const runtime::ClassInfo& iconClass);
};

}  // namespace script
