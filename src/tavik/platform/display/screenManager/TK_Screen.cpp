#include "tavik/platform/display/screenManager/TK_Screen.h"

namespace tavik {

TK_Screen::TK_Screen()
    : onScreenShowed_(TK_Signal<const TK_ScreenRecord&>::create()),
      onScreenHidden_(TK_Signal<const TK_ScreenRecord&>::create()),
      onStartFade_(TK_Signal<const TK_FaderRecord&>::create()),
      onMiddleFade_(TK_Signal<const TK_FaderRecord&>::create()),
      onStopFade_(TK_Signal<const TK_FaderRecord&>::create()) {}

TK_Screen::~TK_Screen() {
  for (auto* s : {onScreenShowed_, onScreenHidden_}) s->dispose();
  for (auto* s : {onStartFade_, onMiddleFade_, onStopFade_}) s->dispose();
}

void TK_Screen::notifyShowed() { onScreenShowed_->dispatch(TK_ScreenRecord{this}); }
void TK_Screen::notifyHidden() { onScreenHidden_->dispatch(TK_ScreenRecord{this}); }

}  // namespace tavik
