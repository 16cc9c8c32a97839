#include "tavik/platform/display/screenManager/TK_Screen.h"

namespace tavik {

TK_Screen::TK_Screen()
    : onScreenShowed_(TK_Signal<const TK_ScreenRecord&>::create()),
      onScreenHidden_(TK_Signal<const TK_ScreenRecord&>::create()),
      onStartFade_(TK_Signal<const TK_FaderRecord&>::create()),
      onMiddleFade_(TK_Signal<const TK_FaderRecord&>::create()),
      onStopFade_(TK_Signal<const TK_FaderRecord&>::create()) {}

TK_Screen::~TK_Screen() {
}

void TK_Screen::notifyShowed() { onScreenShowed_->dispatch(TK_ScreenRecord{this}); }
void TK_Screen::notifyHidden() { onScreenHidden_->dispatch(TK_ScreenRecord{this}); }

}  // namespace tavik
