/*
 * Builds a two-frame variant of GameButton with its own clips, reusing the base's input and press
 * handling.
 */
#include "script/menu/components/buttons/ArrowButton.h"

#include "script/menu/components/MenuArt.h"

namespace script {

// With build = false the base draws nothing; init() is called here because a virtual call inside
// the base constructor would not reach this override.
ArrowButton::ArrowButton() : GameButton(nullptr, "", 1, false) { init(); }

void ArrowButton::init() {
  buttonBack = createClipView(MenuArt::picture("ArrowButtonBack", 2), true);
  container = createViewContainer();
  buttonTop = container->createClipView(MenuArt::picture("ArrowButtonTop", 2), true);
  buttonBack->stop();
  buttonTop->stop();
  showFrame(1);
  scaleFactor_ = 1;
  initEvents();
}

void ArrowButton::setEnabled(bool v) {
  enabled_ = v;
  showFrame(v ? 1 : 2);
}

}  // namespace script
