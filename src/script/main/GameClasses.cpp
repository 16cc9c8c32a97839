#include "script/main/GameClasses.h"

#include <memory>

#include "runtime/ClassRegistry.h"
#include "runtime/VectorClip.h"
#include "script/gameplay/GameManager.h"
#include "script/gameplay/Game.h"
#include "script/main/GameRoot.h"
#include "script/menu/ScreenManager.h"
#include "script/objects/characters/Hero.h"
#include "script/objects/characters/SpiderOnWeb.h"
#include "script/objects/characters/SpikeBall.h"
#include "script/objects/gear/Box.h"
#include "script/objects/gear/Bullet.h"
#include "script/objects/gear/CheckPoint.h"
#include "script/objects/gear/Chest.h"
#include "script/objects/gear/Cloud.h"
#include "script/objects/gear/Door.h"
#include "script/objects/gear/Elevator.h"
#include "script/objects/gear/Exit.h"
#include "script/objects/gear/Key.h"
#include "script/objects/gear/Lever.h"
#include "script/objects/gear/Saw.h"
#include "script/objects/gear/Spring.h"
#include "script/objects/gear/Star.h"
#include "script/objects/special/StarEffect.h"
#include "tavik/platform/objects/TK_PhysicObject.h"

namespace script {
namespace {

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
  add(GameRoot::CLASS_NAME, "",
      runtime::DisplayObjectFactory([]() -> std::shared_ptr<runtime::DisplayObject> { return std::make_shared<GameRoot>(); }));
  add(GameManager::CLASS_NAME, "tavik.platform.display.views.TK_ViewContainer");
  add("script.gameplay.MapOptions", "tavik.platform.data.TK_MapOptions");
  add("script.gameplay.PhysicOptions", "tavik.platform.data.TK_PhysicOptions");
  add(Game::QUALIFIED_NAME, "tavik.platform.core.TK_Game");
  add(ScreenManager::QUALIFIED_NAME, "tavik.platform.display.screenManager.TK_ScreenManager");
  add("script.controls.GameController", "tavik.platform.core.TK_GameController");
  // The level objects (stand-ins until the game objects land), by their qualified names.
  using tavik::TK_GameObject;
  using tavik::TK_PhysicObject;
  auto& registry = runtime::ClassRegistry::instance();
  registry.add(TK_GameObject::classInfo<Hero>(Hero::QUALIFIED_NAME, TK_PhysicObject::QUALIFIED_NAME));
  registry.add(TK_GameObject::classInfo<SpikeBall>(SpikeBall::QUALIFIED_NAME, Monster::QUALIFIED_NAME));
  registry.add(TK_GameObject::classInfo<SpiderOnWeb>(SpiderOnWeb::QUALIFIED_NAME, Monster::QUALIFIED_NAME));
  registry.add(TK_GameObject::classInfo<Star>(Star::QUALIFIED_NAME, TK_PhysicObject::QUALIFIED_NAME));
  registry.add(TK_GameObject::classInfo<Key>(Key::QUALIFIED_NAME, TK_PhysicObject::QUALIFIED_NAME));
  registry.add(TK_GameObject::classInfo<Chest>(Chest::QUALIFIED_NAME, TK_PhysicObject::QUALIFIED_NAME));
  registry.add(TK_GameObject::classInfo<CheckPoint>(CheckPoint::QUALIFIED_NAME, TK_PhysicObject::QUALIFIED_NAME));
  registry.add(TK_GameObject::classInfo<Exit>(Exit::QUALIFIED_NAME, TK_PhysicObject::QUALIFIED_NAME));
  registry.add(TK_GameObject::classInfo<Door>(Door::QUALIFIED_NAME, TK_PhysicObject::QUALIFIED_NAME));
  registry.add(TK_GameObject::classInfo<Spring>(Spring::QUALIFIED_NAME, TK_PhysicObject::QUALIFIED_NAME));
  registry.add(TK_GameObject::classInfo<Box>(Box::QUALIFIED_NAME, "script.objects.gear.base.PushedObject"));
  registry.add(TK_GameObject::classInfo<Lever>(Lever::QUALIFIED_NAME, "script.objects.gear.base.SwitchableObject"));
  registry.add(TK_GameObject::classInfo<Cloud>(Cloud::QUALIFIED_NAME, TK_PhysicObject::QUALIFIED_NAME));
  registry.add(TK_GameObject::classInfo<Elevator>(Elevator::QUALIFIED_NAME, TK_PhysicObject::QUALIFIED_NAME));
  registry.add(TK_GameObject::classInfo<Saw>(Saw::QUALIFIED_NAME, TK_PhysicObject::QUALIFIED_NAME));
  registry.add(TK_GameObject::classInfo<Bullet>(Bullet::QUALIFIED_NAME, "script.objects.base.GameObjectWithSound"));
  registry.add(TK_GameObject::classInfo<StarEffect>(StarEffect::QUALIFIED_NAME));
}

}  // namespace script
