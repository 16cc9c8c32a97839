/*
 * Hides a screen change behind a black layer: one reversing alpha tween covers the view, calls
 * middleFade at the turn and stopFade when the view is clear again.
 */
#include "script/menu/components/Fader.h"

#include "script/Settings.h"
#include "script/menu/components/BlackScreen.h"

namespace script {

Fader::Fader() : blackScreen_(tavik::TK_View::construct<BlackScreen>(false)) {
  addView(blackScreen_.get());
  // Alpha 0 keeps the layer from covering anything until startFade runs.
  blackScreen_->setAlpha(0);
}

Fader::~Fader() {
  if (!disposed) Fader::dispose();
}

void Fader::dispose() {
  // Taken out before the base disposal, because blackScreen_ owns the view and the container does
  // not.
  if (!disposed && blackScreen_ && blackScreen_->parent() == this) removeView(blackScreen_.get());
  tavik::TK_ScreenFader::dispose();
}

void Fader::startFade(tavik::TK_Screen* firstScreen, tavik::TK_Screen* secondScreen) {
  tavik::TK_ScreenFader::startFade(firstScreen, secondScreen);
  tweenPool().addTween(blackScreen_.get(), {{"init_alpha", 0}, {"alpha", 1}},
                       {.time = static_cast<double>(Settings::FADE_TIME),
                        .reverse = true,
                        .onReverse = [this] { middleFade(); },
                        .onReverseComplete = [this] { stopFade(); }});
}

}  // namespace script
