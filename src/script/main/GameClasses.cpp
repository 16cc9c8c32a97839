/*
 * Fills the runtime's class registry, which other code searches by qualified or short name. Each
 * entry records its base class by name; only the game root comes with a factory here, so the other
 * entries added by this code can be found but not made through the registry.
 */
#include "script/main/GameClasses.h"

#include <memory>

#include "runtime/ClassRegistry.h"
#include "runtime/VectorClip.h"
#include "script/Core.h"
#include "script/gameplay/GameManager.h"
#include "script/gameplay/Game.h"
#include "script/main/GameRoot.h"
#include "script/menu/ScreenManager.h"

namespace script {
namespace {

// The short name is derived from the qualified one, so the two cannot disagree.
void add(const char* qualifiedName, const char* baseName, std::any factory = {}) {
  runtime::ClassInfo info;
  info.qualifiedName = qualifiedName;
  info.shortName = runtime::ClassRegistry::shortNameOf(qualifiedName);
  info.baseName = baseName;
  info.factory = std::move(factory);
  runtime::ClassRegistry::instance().add(std::move(info));
}

}  // namespace

void GameClasses::install() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  runtime::VectorClip::installClassResolver();  // the art library's pictures are classes too
  // The lambda is wrapped explicitly so that the std::any holds a DisplayObjectFactory, the type
  // the preloader asks for, and not the lambda's own type.
  add(GameRoot::CLASS_NAME, "",
      runtime::DisplayObjectFactory([]() -> std::shared_ptr<runtime::DisplayObject> { return std::make_shared<GameRoot>(); }));
  add(GameManager::CLASS_NAME, "tavik.platform.display.views.TK_ViewContainer");
  add("script.gameplay.MapOptions", "tavik.platform.data.TK_MapOptions");
  add("script.gameplay.PhysicOptions", "tavik.platform.data.TK_PhysicOptions");
  add(Game::QUALIFIED_NAME, "tavik.platform.core.TK_Game");
  add(ScreenManager::QUALIFIED_NAME, "tavik.platform.display.screenManager.TK_ScreenManager");
  add("script.controls.GameController", "tavik.platform.core.TK_GameController");
  add(Core::CLASS_NAME, "tavik.platform.core.TK_Core");
}

}  // namespace script
