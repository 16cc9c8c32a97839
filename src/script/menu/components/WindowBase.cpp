// STAND-IN: see WindowBase.h.
#include "script/menu/components/WindowBase.h"

#include "runtime/Shape.h"
#include "script/Settings.h"

namespace script {

WindowBase::WindowBase() {
  auto panel = std::make_shared<runtime::Shape>();
  panel->graphics().beginFill(0x303848, 0.9);
  panel->graphics().drawRect(-200, -150, 400, 300);
  panel->graphics().endFill();
  if (bmdContainer) bmdContainer->addChild(panel);
  setX(Settings::VIEWPORT_CENTER.x);
  setY(Settings::VIEWPORT_CENTER.y);
}

void WindowBase::showAnimation() {
  tweener.addTween(this, {{"init_alpha", 0}, {"alpha", 1}}, {.time = static_cast<double>(SHOW_TICKS)});
}

}  // namespace script
