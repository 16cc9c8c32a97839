/*
 * Passes one record through the start, middle and stop of a fade, to the fader's own listeners
 * first and then to its two screens. startFade stores the screens that the later steps notify, so
 * it has to run before them.
 */
#include "tavik/platform/display/screenManager/TK_ScreenFader.h"

#include "tavik/platform/display/screenManager/TK_Screen.h"
#include "tavik/platform/tweener/TK_Tweener.h"

namespace tavik {

TK_ScreenFader::TK_ScreenFader(bool useScreenAnimation)
    : useScreenAnimation(useScreenAnimation),
      record_{this},
      onStartFade_(TK_Signal<const FaderRecord&>::create()),
      onMiddleFade_(TK_Signal<const FaderRecord&>::create()),
      onStopFade_(TK_Signal<const FaderRecord&>::create()) {}

TK_ScreenFader::~TK_ScreenFader() {
  // A pool still registered with a tweener is taken out before it is destroyed with the fader, or
  // the tweener could go on stepping it.
  if (TK_Tweener* owner = tweenPool_.tweener()) owner->removePool(&tweenPool_);
}

void TK_ScreenFader::startFade(TK_Screen* first, TK_Screen* second) {
  firstScreen = first;
  secondScreen = second;
  inProgress_ = true;
  raise(*onStartFade_, &TK_Screen::onStartFade);
}

void TK_ScreenFader::middleFade() { raise(*onMiddleFade_, &TK_Screen::onMiddleFade); }

void TK_ScreenFader::stopFade() {
  inProgress_ = false;
  raise(*onStopFade_, &TK_Screen::onStopFade);
  removeFromParent();
}

void TK_ScreenFader::raise(TK_Signal<const FaderRecord&>& own, Notice onScreen) {
  own.dispatch(record_);
  for (TK_Screen* screen : {firstScreen, secondScreen})
    if (screen) (screen->*onScreen)().dispatch(record_);
}

}  // namespace tavik
