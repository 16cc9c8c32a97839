// STAND-IN: see Fader.h.
#include "script/menu/components/Fader.h"

#include "runtime/Shape.h"
#include "script/Settings.h"

namespace script {

Fader::Fader() {
  auto cover = std::make_shared<runtime::Shape>();
  cover->graphics().beginFill(0x000000);
  const runtime::Rectangle& v = Settings::VIEWPORT;
  cover->graphics().drawRect(v.x, v.y, v.width, v.height);
  cover->graphics().endFill();
  if (bmdContainer) bmdContainer->addChild(cover);
}

void Fader::startFade(tavik::TK_Screen* firstScreen, tavik::TK_Screen* secondScreen) {
  tavik::TK_ScreenFader::startFade(firstScreen, secondScreen);
  tweenPool().addTween(this, {{"init_alpha", 0}, {"alpha", 1}},
                       {.time = static_cast<double>(Settings::FADE_TIME),
                        .reverse = true,
                        .onReverse = [this] { middleFade(); },
                        .onReverseComplete = [this] { stopFade(); }});
}

}  // namespace script
