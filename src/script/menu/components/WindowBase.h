#pragma once
// STAND-IN for the menus' window base until the menus land: a grey panel centred on the
// viewport centre that fades in over SHOW_TICKS frames of its own tweener and hides at once.
#include "tavik/platform/display/screenManager/TK_Window.h"

namespace script {

class WindowBase : public tavik::TK_Window {
 public:
  static constexpr int SHOW_TICKS = 10;

  WindowBase();
  void showAnimation() override;
};

}  // namespace script
