#pragma once
// STAND-IN for the menus' fader until the menus land: a black cover over the viewport that
// darkens over FADE_TIME frames of the screen manager's tweener, reaches the middle, and clears
// over FADE_TIME more.
#include "tavik/platform/display/screenManager/TK_ScreenFader.h"

namespace script {

class Fader : public tavik::TK_ScreenFader {
 public:
  Fader();
  void startFade(tavik::TK_Screen* firstScreen, tavik::TK_Screen* secondScreen) override;
};

}  // namespace script
