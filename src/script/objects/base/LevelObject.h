#pragma once
// What every level object of the game follows (the engine's side is TK_GameObject and
// TK_PhysicObject):
// - Life: TK_GameObject::createObject (the constructor() hook: base first, then the class's flags
//   and defaults), name and setLayer (the first of each life runs createView(), so views exist
//   before any level variable), id and transform, level variables in document order through the
//   class's setProperty table (base classes' tables after the class's own), joints, then
//   TK_Core::createObject: createPhysic (bodies at the view's position, each handed to addBody,
//   with the object itself as the view when the body carries the picture), onObjectCreated(),
//   streaming (onViewAdded/onViewRemoved, onPhysicsAdded/onPhysicsRemoved), update() each tick
//   while listed, destructor() (the class disposes the views it made and resets its fields, then
//   calls the base; a second call does nothing).
// - Flags set in constructor(): enableUpdate, enableHotUpdate (a property: hot objects are shown,
//   in physics and updated wherever the camera is), enableTweener (the tween pool advances only
//   with it), staticBounds, autoSycnJoints, sortingPriority (SortingPriority), editorPivot.
// - Bodies: every body carries the callback types of its class (CallbackTypes) and, where the
//   class has one, the user-data type tag (ObjectType), both through tagBody(); collision rules
//   find the owner through owner<T>(body), which is null once the owner's life has ended.
// - Level variables are the entries of each class's PropertyTable: nothing else is reachable by
//   name. Values a body depends on are set before createPhysic (variables come first).
// - Classes are registered by short name from the one table of ObjectClasses.
#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "physics/Body.h"
#include "physics/CallbackType.h"
#include "runtime/ClassRegistry.h"
#include "tavik/platform/objects/BodyUserData.h"

namespace script {

// The library class (an art symbol) of that name; the asset store's error
// "Невозможно найти класс с именем " + name when the library has none.
const runtime::ClassInfo& art(std::string_view name);

// Adds the callback types to the body and, when given, sets its user-data type tag (one of the
// ObjectType names; an unknown name leaves it untagged).
void tagBody(physics::Body& body, std::initializer_list<physics::CallbackType> types, const char* objectType = nullptr);
// The body's user-data type tag ("hero", "star", ...), or "" when it has none.
std::string_view bodyType(const physics::Body& body);

// The game object of the class T that owns the body in its present life, or null.
template <class T>
T* owner(const physics::Body& body) {
  return dynamic_cast<T*>(tavik::body_data::object(body));
}

}  // namespace script
