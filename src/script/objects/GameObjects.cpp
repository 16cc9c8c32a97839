/*
 * Supplies the table that ties each level-object class to its qualified name, its base's name and
 * its pool factory, for the engine to register.
 */
#include "script/objects/GameObjects.h"

#include "script/objects/characters/Hero.h"
#include "script/objects/characters/Monster.h"
#include "script/objects/characters/SpikeBall.h"
#include "script/objects/gear/CheckPoint.h"
#include "script/objects/gear/Chest.h"
#include "script/objects/gear/Exit.h"
#include "script/objects/gear/Island.h"
#include "script/objects/gear/Saw.h"
#include "script/objects/gear/Star.h"
#include "script/objects/new_gear/Heart.h"
#include "script/objects/special/StarEffect.h"

namespace script {

const std::vector<runtime::ClassInfo>& GameObjects::classes() {
  using tavik::TK_GameObject;
  using tavik::TK_PhysicObject;
  // Built once, on the first call, and kept until the program ends, so the returned reference
  // stays valid. The second argument names the base class. Where it is a string literal, as for
  // Island, Saw and StarEffect, the compiler does not tie it to the class, so a renamed base has
  // to be changed here by hand. New entries keep the order described in the header, with
  // StarEffect after the classes that levels name.
  static const std::vector<runtime::ClassInfo> all = {
      TK_GameObject::classInfo<Hero>(Hero::QUALIFIED_NAME, TK_PhysicObject::QUALIFIED_NAME),
      TK_GameObject::classInfo<SpikeBall>(SpikeBall::QUALIFIED_NAME, Monster::QUALIFIED_NAME),
      TK_GameObject::classInfo<CheckPoint>(CheckPoint::QUALIFIED_NAME, TK_PhysicObject::QUALIFIED_NAME),
      TK_GameObject::classInfo<Star>(Star::QUALIFIED_NAME, TK_PhysicObject::QUALIFIED_NAME),
      TK_GameObject::classInfo<Exit>(Exit::QUALIFIED_NAME, TK_PhysicObject::QUALIFIED_NAME),
      TK_GameObject::classInfo<Heart>(Heart::QUALIFIED_NAME, TK_PhysicObject::QUALIFIED_NAME),
      TK_GameObject::classInfo<Island>(Island::QUALIFIED_NAME, "script.objects.gear.base.MovingGear"),
      TK_GameObject::classInfo<Saw>(Saw::QUALIFIED_NAME, "script.objects.gear.base.MovingGear"),
      TK_GameObject::classInfo<Brick>(Brick::QUALIFIED_NAME, TK_PhysicObject::QUALIFIED_NAME),
      TK_GameObject::classInfo<SpringOnWheels>(SpringOnWheels::QUALIFIED_NAME, TK_PhysicObject::QUALIFIED_NAME),
      TK_GameObject::classInfo<Chest>(Chest::QUALIFIED_NAME, TK_PhysicObject::QUALIFIED_NAME),
      TK_GameObject::classInfo<StarEffect>(StarEffect::QUALIFIED_NAME, "tavik.platform.objects.TK_SpriteObject"),
  };
  return all;
}

}  // namespace script
