/*
 * Creates the screen's five signals and ends the base class's show and hide protocol:
 * componentShowed and componentHidden finish in the overrides here, which dispatch a record that
 * names this screen.
 */
#include "tavik/platform/display/screenManager/TK_Screen.h"

namespace tavik {

TK_Screen::TK_Screen()
    : onScreenShowed_(TK_Signal<const ScreenRecord&>::create()),
      onScreenHidden_(TK_Signal<const ScreenRecord&>::create()),
      onStartFade_(TK_Signal<const FaderRecord&>::create()),
      onMiddleFade_(TK_Signal<const FaderRecord&>::create()),
      onStopFade_(TK_Signal<const FaderRecord&>::create()) {}

TK_Screen::~TK_Screen() {
}

void TK_Screen::notifyShowed() { onScreenShowed_->dispatch(ScreenRecord{this}); }
void TK_Screen::notifyHidden() { onScreenHidden_->dispatch(ScreenRecord{this}); }

}  // namespace tavik
