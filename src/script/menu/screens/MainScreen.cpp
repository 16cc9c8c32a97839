// STAND-IN: see MainScreen.h.
#include "script/menu/screens/MainScreen.h"

#include <string>

#include "runtime/Log.h"
#include "script/Settings.h"
#include "tavik/platform/textures/TK_BmdAssets.h"

namespace script {

MainScreen::MainScreen() {
  show("BcgSky", 0, 0);
  show("BcgSun", 610, 95);
  show("BcgCloud_1", 130, 90);
  show("BcgCloud_2", 470, 60);
  show("BcgTreesBack", 0, 215);
  show("BcgTreesBack", 350, 215);
  show("BcgTreesFront", 0, 260);
  show("GN_TitleLeftWord", 173, 150);
  show("GN_TitleRightWord", 330, 150);
  show("HeroSprite", 350, 330);
}

void MainScreen::dispose() {
  if (!disposed) removeAll(true);
  tavik::TK_Screen::dispose();
}

void MainScreen::show(std::string_view picture, int x, int y) {
  const auto& store = tavik::TK_BmdAssets::content();
  if (!store.count(std::string(picture))) {
    runtime::trace("MainScreen: no rendered picture \"" + std::string(picture) + "\"");
    return;
  }
  // The screen's origin is the viewport centre.
  createSpriteView(tavik::TK_BmdAssets::getDefinition(picture), true, x - static_cast<int>(Settings::VIEWPORT_CENTER.x),
                   y - static_cast<int>(Settings::VIEWPORT_CENTER.y));
}

}  // namespace script
