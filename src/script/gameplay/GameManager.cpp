// STAND-IN: see GameManager.h.
#include "script/gameplay/GameManager.h"

#include <string>

#include "runtime/Log.h"
#include "script/branding/Dovra.h"
#include "tavik/platform/textures/TK_BmdAssets.h"

namespace script {

GameManager::GameManager() {
  Dovra::init();
  // The main screen's scenery and title, as the menus will lay them out.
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

void GameManager::dispose() {
  if (!disposed) removeAll(true);
  tavik::TK_ViewContainer::dispose();
}

void GameManager::show(std::string_view picture, int x, int y) {
  const auto& store = tavik::TK_BmdAssets::content();
  if (!store.count(std::string(picture))) {
    runtime::trace("GameManager: no rendered picture \"" + std::string(picture) + "\" for the first screen");
    return;
  }
  createSpriteView(tavik::TK_BmdAssets::getDefinition(picture), true, x, y);
}

}  // namespace script
